# The output formats against RTF, and speaker notes on against off
# (Google Benchmark): a deck of 500 slides with notes, read and written.
add_executable(formats_bench ${CMAKE_CURRENT_LIST_DIR}/formats_bench.cpp ${sw_pptx_bench_builder})
target_include_directories(formats_bench PRIVATE
    ${PROJECT_SOURCE_DIR}/tests/presentation ${PROJECT_SOURCE_DIR}/tests/support_code)
target_link_libraries(formats_bench PRIVATE sw_presentation PkgConfig::LIBZIP benchmark::benchmark sw_common)
if(TARGET sw_pptx_builder)
    target_link_libraries(formats_bench PRIVATE sw_pptx_builder)
endif()
