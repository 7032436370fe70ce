# A small balance lab (two levels, two tanks, two runs), twice with the same seed: the CSV has its
# columns and one row per battle, every battle gave a result, the two labs agree row for row, the
# report is written, and a row's recording replays to the same result.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(lab a b)
  execute_process(COMMAND ${BALANCE} --levels 1-2 --tanks 1,2 --runs 2 --seed 5 --jobs 2 --game ${BIN}
                          --out ${WORK}/${lab}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "lab ${lab} exited ${status}\n${out}\n${err}")
  endif()
endforeach()

file(STRINGS ${WORK}/a/balance.csv rows)
list(LENGTH rows count)
if(NOT count EQUAL 9)
  message(FATAL_ERROR "expected a header and 8 rows, found ${count} lines:\n${rows}")
endif()
list(GET rows 0 header)
set(expected "level,tank,run,seed,outcome,seconds,kills,rockets_fired,crates_picked,rockets_picked,health_left,coins,xp,recording")
if(NOT header STREQUAL expected)
  message(FATAL_ERROR "CSV header\n  ${header}\nis not\n  ${expected}")
endif()
list(REMOVE_AT rows 0)
foreach(row IN LISTS rows)
  # level 1-2, tank 1-2, run 1-2, seed 5 or 6, an outcome, eight numbers, the recording's path
  if(NOT row MATCHES "^[12],[12],[12],[56],(won|lost),[0-9.e+-]+,[0-9]+,[0-9]+,[0-9]+,[0-9]+,[0-9.e+-]+,-?[0-9]+,-?[0-9]+,runs/l0[12]-t0[12]-r0[12]/battle.rec$")
    message(FATAL_ERROR "malformed row: ${row}")
  endif()
endforeach()

file(READ ${WORK}/a/balance.csv first)
file(READ ${WORK}/b/balance.csv second)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "the same seed played differently:\n${first}\n---\n${second}")
endif()

foreach(file report/index.html runs/l02-t02-r02/battle.rec runs/l02-t02-r02/battle.log)
  if(NOT EXISTS ${WORK}/a/${file})
    message(FATAL_ERROR "the lab wrote no ${file}")
  endif()
endforeach()

execute_process(COMMAND ${BIN} --headless --replay ${WORK}/a/runs/l02-t01-r02/battle.rec --data-dir ${WORK}/replay
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(STRINGS ${WORK}/a/runs/l02-t01-r02/battle.log recorded REGEX "^lab-result ")
string(FIND "${out}" "${recorded}\n" at)
if(NOT status EQUAL 0 OR at EQUAL -1)
  message(FATAL_ERROR "the replay exited ${status} without \"${recorded}\"\n${out}\n${err}")
endif()
