# Failure reports of a batch where every file fails: the time for 10,000
# distinct messages against 2,500.
add_executable(failures_bench ${CMAKE_CURRENT_LIST_DIR}/failures_bench.cpp)
target_link_libraries(failures_bench PRIVATE sw_search benchmark::benchmark sw_common)
