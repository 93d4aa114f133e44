# Everything on the slide against the outline alone
# (Google Benchmark): a deck of 500 slides with text boxes and tables.
add_executable(content_bench ${CMAKE_CURRENT_LIST_DIR}/content_bench.cpp ${sw_pptx_bench_builder})
target_include_directories(content_bench PRIVATE
    ${PROJECT_SOURCE_DIR}/tests/presentation ${PROJECT_SOURCE_DIR}/tests/support_code)
target_link_libraries(content_bench PRIVATE sw_presentation PkgConfig::LIBZIP benchmark::benchmark sw_common)
if(TARGET sw_pptx_builder)
    target_link_libraries(content_bench PRIVATE sw_pptx_builder)
endif()
