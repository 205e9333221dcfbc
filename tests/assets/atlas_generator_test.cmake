# Runs the atlas generator into a scratch folder and compares its all.bmp
# with the committed one: the committed atlas must be what the sources make.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${GENERATOR} --art ${SOURCE_DIR}/resources/art --bmp ${WORK_DIR}/all.bmp
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "atlasgen failed: ${result}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/all.bmp ${SOURCE_DIR}/resources/pack/all.bmp
                RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "resources/pack/all.bmp is not what resources/art/ makes; "
                      "run the regenerate-atlas target and commit the result")
endif()
