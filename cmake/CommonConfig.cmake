# Shared compile settings: every target of the project links sw_common.
add_library(sw_common INTERFACE)
target_compile_features(sw_common INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
target_compile_options(sw_common INTERFACE -Wall -Wextra -Wpedantic)
# GCC 12 reports -Wrestrict inside libstdc++'s inlined std::string code for
# `"literal" + std::string` (GCC bug 105329) and -Wmaybe-uninitialized for
# std::optional members of aggregates (bug 80635) in optimised builds; both
# are false and fixed in later releases. Everything else stays an error in CI.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(sw_common INTERFACE $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict -Wno-maybe-uninitialized>)
endif()
target_compile_definitions(sw_common INTERFACE
    SW_VERSION="${PROJECT_VERSION}")

set(SW_SANITIZE "" CACHE STRING "Sanitizers to build with: address,undefined or thread")
if(SW_SANITIZE)
    target_compile_options(sw_common INTERFACE -fsanitize=${SW_SANITIZE} -fno-omit-frame-pointer)
    target_link_options(sw_common INTERFACE -fsanitize=${SW_SANITIZE})
    # Tests that limit a process's address space cannot run under a sanitizer,
    # which reserves terabytes of it.
    target_compile_definitions(sw_common INTERFACE SW_SANITIZED=1)
endif()
