# A battle recorded with the bot playing, then replayed on a fresh store: the replay ends with the
# same store and the same log. A damaged recording is refused with the line that is wrong.
include(${CMAKE_CURRENT_LIST_DIR}/replay_check.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${BIN} --headless --battle 2:3 --seed 21 --data-dir ${WORK}/played
                        --record ${WORK}/battle.rec --dump-prefs
                RESULT_VARIABLE status OUTPUT_VARIABLE played ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the recorded run exited ${status}\n${err}\n${played}")
endif()
expect_replay_matches(${WORK}/battle.rec "${played}")
string(FIND "${played}" "lab-result level=2 tank=3 seed=21 " ended)
if(ended EQUAL -1)
  message(FATAL_ERROR "the recorded battle never ended:\n${played}")
endif()

file(READ ${WORK}/battle.rec text)
string(REPLACE "autoplay on" "autoplay perhaps" text "${text}")
file(WRITE ${WORK}/damaged.rec "${text}")
execute_process(COMMAND ${BIN} --headless --replay ${WORK}/damaged.rec RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 2 OR NOT err MATCHES "damaged.rec:[0-9]+: autoplay takes on or off")
  message(FATAL_ERROR "a damaged recording was not refused by its line (exit ${status}): ${err}")
endif()

# The tank follows the recorded drive steps, not a bot playing anew: steer one of them the other way
# and the replay goes astray, and says so at a checksum.
file(STRINGS ${WORK}/battle.rec lines)
set(steered "")
set(drives 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^([0-9]+) drive ")
    math(EXPR drives "${drives} + 1")
    if(drives EQUAL 200)
      set(line "${CMAKE_MATCH_1} drive -1 1")
    endif()
  endif()
  string(APPEND steered "${line}\n")
endforeach()
file(WRITE ${WORK}/steered.rec "${steered}")
execute_process(COMMAND ${BIN} --headless --replay ${WORK}/steered.rec --data-dir ${WORK}/steered
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 3 OR NOT out MATCHES "replay diverges: the state after frame [0-9]+ ")
  message(FATAL_ERROR "a replay steered off its recording exited ${status} without saying where it diverged\n${out}")
endif()
