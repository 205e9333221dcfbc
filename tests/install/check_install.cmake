# cmake -DBUILD_DIR=... -DPREFIX=... -DICON_DIR=... -P check_install.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()

set(expected
  bin/porotta
  share/porotta/porotta.html
  share/applications/porotta.desktop
  share/metainfo/io.example.moru_pikota.porotta.metainfo.xml)
file(GLOB icons ${ICON_DIR}/porotta-*.png)
foreach(icon ${icons})
  string(REGEX REPLACE ".*porotta-([0-9]+)\\.png$" "\\1" size ${icon})
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/porotta.png)
endforeach()
foreach(path ${expected})
  if(NOT EXISTS ${PREFIX}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
if(NOT icons)
  message(WARNING "no application icons drawn yet (resources/ui/icons)")
endif()

# The help command looks beside the program, then in ../share/porotta/.
if(EXISTS ${PREFIX}/bin/porotta.html)
  message(FATAL_ERROR "the help page belongs in the data folder, not bin/")
endif()

# Read whole: its "[ja]" keys are no friends of CMake lists.
file(READ ${PREFIX}/share/applications/porotta.desktop entry)
foreach(line "Name=Porotta" "Name[ja]=ポロッタ" "Exec=porotta" "Icon=porotta")
  string(FIND "${entry}" "\n${line}\n" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the desktop entry lacks ${line}")
  endif()
endforeach()
if(NOT entry MATCHES "\nCategories=[^\n]*Game;")
  message(FATAL_ERROR "the desktop entry is not in the Game category")
endif()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${PREFIX}/share/applications/porotta.desktop
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "desktop-file-validate refused the desktop entry")
endif()
find_program(APPSTREAMCLI appstreamcli REQUIRED)
execute_process(COMMAND ${APPSTREAMCLI} validate --no-net
                        ${PREFIX}/share/metainfo/io.example.moru_pikota.porotta.metainfo.xml
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "appstreamcli refused the metadata")
endif()

# The installed program starts from there (no display needed for that:
# the offscreen platform), and a stop signal ends it.
# Its record, runtime and temporary folders are the test's own.
set(home ${PREFIX}/../home)
file(REMOVE_RECURSE ${home})
file(MAKE_DIRECTORY ${home}/config ${home}/runtime ${home}/tmp)
file(CHMOD ${home}/runtime PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ALSOFT_DRIVERS=null
                        XDG_CONFIG_HOME=${home}/config XDG_RUNTIME_DIR=${home}/runtime
                        TMPDIR=${home}/tmp
                        timeout -s TERM 4 ${PREFIX}/bin/porotta
                RESULT_VARIABLE rc
                ERROR_VARIABLE err)
if(NOT rc EQUAL 124)
  message(FATAL_ERROR "the installed program did not run (${rc}): ${err}")
endif()
