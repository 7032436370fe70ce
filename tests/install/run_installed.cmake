# Installs the build to a fresh prefix in the system's temp folder (so that neither the sources nor
# the build tree lie above it), moves the prefix, and runs the game from there.
set(temp $ENV{TMPDIR})
if(NOT temp)
  set(temp /tmp)
endif()
string(RANDOM LENGTH 10 tag)
set(work ${temp}/treadfire-install-${tag})
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

function(fail text)
  file(REMOVE_RECURSE ${work})
  message(FATAL_ERROR "${text}")
endfunction()

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${work}/staged
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  fail("cmake --install exited ${status}\n${out}\n${err}")
endif()
# Nothing about the prefix is compiled in either: the copy runs wherever the folder goes.
file(RENAME ${work}/staged ${work}/moved)
set(prefix ${work}/moved)

execute_process(COMMAND ${prefix}/bin/${NAME} --headless --seconds 2 --data-dir ${work}/data
                WORKING_DIRECTORY ${work} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  fail("the installed game exited ${status}\n${err}\n--- log ---\n${out}")
endif()
string(FIND "${out}${err}" "content directory ${prefix}/share/treadfire" at)
if(at EQUAL -1)
  fail("the installed game did not read its content from ${prefix}/share/treadfire\n${out}${err}")
endif()
foreach(table levels.txt tanks.txt XPData services)
  if(NOT EXISTS ${prefix}/share/treadfire/${table})
    fail("the install lacks share/treadfire/${table}")
  endif()
endforeach()

# The balance lab installs beside the game: it runs the installed game, and both read the installed
# tanks (the report names tank 2 as tanks.txt does).
execute_process(COMMAND ${prefix}/bin/treadfire-balance --levels 1 --tanks 2 --runs 1 --jobs 1 --out ${work}/lab
                WORKING_DIRECTORY ${work} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT EXISTS ${work}/lab/report/index.html)
  fail("the installed balance lab exited ${status}\n${out}\n${err}")
endif()
file(READ ${work}/lab/report/index.html report)
file(GLOB battle_logs ${work}/lab/runs/*/battle.log)
file(READ "${battle_logs}" battle_log)
string(FIND "${battle_log}" "content directory ${prefix}/share/treadfire" at)
if(NOT report MATCHES "Ranger" OR at EQUAL -1)
  fail("the installed balance lab did not play the installed game on its content\n${battle_log}")
endif()

# Without its content the copy says where it looked and how to point it elsewhere, rather than
# reaching back into a source tree.
file(RENAME ${prefix}/share/treadfire ${prefix}/share/treadfire-away)
execute_process(COMMAND ${prefix}/bin/${NAME} --headless --seconds 1 --data-dir ${work}/data
                WORKING_DIRECTORY ${work} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0 OR NOT err MATCHES "--content-dir")
  fail("without its content the installed game exited ${status}\n${err}\n--- log ---\n${out}")
endif()
execute_process(COMMAND ${prefix}/bin/${NAME} --headless --seconds 1 --data-dir ${work}/data
                        --content-dir ${prefix}/share/treadfire-away
                WORKING_DIRECTORY ${work} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(FIND "${out}${err}" "content directory ${prefix}/share/treadfire-away" at)
if(NOT status EQUAL 0 OR at EQUAL -1)
  fail("--content-dir was not followed (exit ${status})\n${err}\n--- log ---\n${out}")
endif()
file(REMOVE_RECURSE ${work})
