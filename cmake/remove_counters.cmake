# cmake -DDIR=<build> -P remove_counters.cmake: removes the gcov counters
# (*.gcda) below DIR.
file(GLOB_RECURSE counters "${DIR}/*.gcda")
if(counters)
  file(REMOVE ${counters})
endif()
