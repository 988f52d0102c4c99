# Runs one fuzz target on its seed corpus for at most 10 seconds and 500,000 inputs, with its own
# OPTIONS; fails when the target finds a crash. The inputs that it adds go to a fresh folder of
# the build, never into the seed corpus.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/added ${WORK}/artifacts)
execute_process(
  COMMAND ${FUZZER} -max_total_time=10 -runs=500000 -timeout=30 -print_final_stats=1 ${OPTIONS}
    -artifact_prefix=${WORK}/artifacts/ ${WORK}/added ${CORPUS}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the fuzz target failed (${result}); its input is in ${WORK}/artifacts")
endif()
