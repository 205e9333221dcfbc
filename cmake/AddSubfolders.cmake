# pq_add_subfolders([EXCEPT name...]): adds every folder below the current
# source folder that has a CMakeLists.txt, in name order, so a new suite,
# benchmark or tool needs no edit of its parent. EXCEPT names folders that are
# added elsewhere.
function(pq_add_subfolders)
  cmake_parse_arguments(S "" "" "EXCEPT" ${ARGN})
  file(GLOB entries LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(dir ${entries})
    cmake_path(GET dir FILENAME name)
    if(name IN_LIST S_EXCEPT)
      continue()
    endif()
    if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
