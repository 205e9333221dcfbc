# Runs the interface picture generator into a scratch folder and compares
# every file it makes with the committed one under resources/ui/, and the
# other way round, so no picture is stale, missing or left over.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${GENERATOR} --palette ${SOURCE_DIR}/resources/art/ui-palette.txt --out ${WORK_DIR}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "uigen failed: ${result}")
endif()

set(committed_dir ${SOURCE_DIR}/resources/ui)
file(GLOB_RECURSE made RELATIVE ${WORK_DIR} ${WORK_DIR}/*)
file(GLOB_RECURSE committed RELATIVE ${committed_dir} ${committed_dir}/*)
list(REMOVE_ITEM committed CMakeLists.txt)
list(SORT made)
list(SORT committed)
if(NOT made STREQUAL committed)
  message(FATAL_ERROR "resources/ui holds [${committed}] but the generator makes [${made}]; "
                      "run the regenerate-ui target and commit the result")
endif()
foreach(name ${made})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/${name} ${committed_dir}/${name}
                  RESULT_VARIABLE different)
  if(different)
    message(FATAL_ERROR "resources/ui/${name} is not what tools/uigen makes; "
                        "run the regenerate-ui target and commit the result")
  endif()
endforeach()
