# The namespace pass of the .pptx reader's XML parts on deep nesting where
# every level declares a prefix: the time for 4N levels against N.
add_executable(xml_namespaces_bench ${CMAKE_CURRENT_LIST_DIR}/xml_namespaces_bench.cpp ${sw_pptx_bench_builder})
target_include_directories(xml_namespaces_bench PRIVATE
    ${PROJECT_SOURCE_DIR}/tests/presentation ${PROJECT_SOURCE_DIR}/tests/support_code)
target_link_libraries(xml_namespaces_bench PRIVATE sw_presentation PkgConfig::LIBZIP benchmark::benchmark sw_common)
if(TARGET sw_pptx_builder)
    target_link_libraries(xml_namespaces_bench PRIVATE sw_pptx_builder)
endif()
