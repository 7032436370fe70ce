# The whole game played by the bot (its front-end pilot through the gift, menus, garage and result
# pages, and the battles), recorded offline and replayed on a fresh store: the replay ends with the
# same store, the same log and the same campaign summary.
include(${CMAKE_CURRENT_LIST_DIR}/replay_check.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# Offline, so that no download finishing at a wall-clock moment lands at another frame.
file(WRITE ${WORK}/offline.scenario "network off\nwait 240\n")
execute_process(COMMAND ${BIN} --headless --autoplay --script ${WORK}/offline.scenario --seed 5
                        --data-dir ${WORK}/played --record ${WORK}/game.rec --dump-prefs
                RESULT_VARIABLE status OUTPUT_VARIABLE played ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the recorded run exited ${status}\n${err}\n${played}")
endif()
if(NOT played MATCHES "autoplay: level 2 won" OR NOT played MATCHES "===== autoplay summary")
  message(FATAL_ERROR "the recorded run did not play through the front end into a second level:\n${played}")
endif()
expect_replay_matches(${WORK}/game.rec "${played}")
