# Replays REC on a fresh data directory and fails unless its log and store equal PLAYED, the output
# of the recorded run; only the data directory's own line may differ.
function(expect_replay_matches rec played)
  execute_process(COMMAND ${BIN} --headless --replay ${rec} --data-dir ${WORK}/replayed --dump-prefs
                  RESULT_VARIABLE status OUTPUT_VARIABLE replayed ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the replay exited ${status}\n${err}\n${replayed}")
  endif()
  string(REPLACE "${WORK}/played" "DATA" played "${played}")
  string(REPLACE "${WORK}/replayed" "DATA" replayed "${replayed}")
  if(NOT played STREQUAL replayed)
    file(WRITE ${WORK}/played.log "${played}")
    file(WRITE ${WORK}/replayed.log "${replayed}")
    message(FATAL_ERROR "the replay's log and store differ: compare ${WORK}/played.log and ${WORK}/replayed.log")
  endif()
endfunction()
