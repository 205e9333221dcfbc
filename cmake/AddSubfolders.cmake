# pq_add_subfolders(): adds every folder below the current source folder that
# has a CMakeLists.txt, in name order, so a new suite, benchmark or tool needs
# no edit of its parent.
function(pq_add_subfolders)
  file(GLOB entries LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(dir ${entries})
    if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
