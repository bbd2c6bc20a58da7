# Splits the .cpp files under ROOT into the Qt-free core and the Qt layer.
# A file is Qt-layer code when it, or the header of the same name beside it,
# includes a Qt header (<Q...> or "Q...").
function(vantorel_is_qt_file FILE OUT)
  set(result FALSE)
  get_filename_component(dir ${FILE} DIRECTORY)
  get_filename_component(stem ${FILE} NAME_WE)
  foreach(f ${FILE} ${dir}/${stem}.h)
    if(EXISTS ${f})
      file(STRINGS ${f} hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]Q[A-Za-z]+(/[A-Za-z]+)?[>\"]")
      if(hits)
        set(result TRUE)
      endif()
    endif()
  endforeach()
  set(${OUT} ${result} PARENT_SCOPE)
endfunction()

function(vantorel_collect_sources ROOT CORE_OUT UI_OUT)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${ROOT}/*.cpp)
  set(core "")
  set(ui "")
  foreach(f ${all})
    vantorel_is_qt_file(${f} isqt)
    if(isqt)
      list(APPEND ui ${f})
    else()
      list(APPEND core ${f})
    endif()
  endforeach()
  # Every source is also a configure dependency, so moving a file between the
  # layers (adding or dropping a Qt include) re-sorts it on the next build.
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${all})
  set(${CORE_OUT} ${core} PARENT_SCOPE)
  set(${UI_OUT} ${ui} PARENT_SCOPE)
endfunction()

# Sorts the .cpp files under ROOT into the layers, each a library that links
# only those below it:
#   core      the Qt-free code of every folder but settings/, testing/ and app/
#   settings  settings/: the user's settings and the state the windows share
#   toolkit   ui/: the widgets, menus and platform every window uses
#   windows   the Qt code of the other folders
#   app       app/: start-up, the application object and its own windows
# (ui/ and app/ are whole layers, their few Qt-free files included).
# testing/ holds the stand-ins for the platform that only tests link.
# Sets <PREFIX>_CORE, _SETTINGS, _TOOLKIT, _WINDOWS, _APP and _TESTING.
function(vantorel_layer_sources ROOT PREFIX)
  vantorel_collect_sources(${ROOT} core ui)
  set(lists CORE SETTINGS TOOLKIT WINDOWS APP TESTING)
  foreach(l ${lists})
    set(${l} "")
  endforeach()
  foreach(f ${core})
    file(RELATIVE_PATH rel ${ROOT} ${f})
    if(rel MATCHES "^settings/")
      list(APPEND SETTINGS ${f})
    elseif(rel MATCHES "^testing/")
      list(APPEND TESTING ${f})
    elseif(rel MATCHES "^ui/")
      list(APPEND TOOLKIT ${f})
    elseif(rel MATCHES "^app/")
      list(APPEND APP ${f})
    else()
      list(APPEND CORE ${f})
    endif()
  endforeach()
  foreach(f ${ui})
    file(RELATIVE_PATH rel ${ROOT} ${f})
    if(rel MATCHES "^app/")
      list(APPEND APP ${f})
    elseif(rel MATCHES "^ui/")
      list(APPEND TOOLKIT ${f})
    elseif(rel MATCHES "^(settings|testing|common)/")
      message(FATAL_ERROR "${rel}: settings/, testing/ and common/ hold no Qt code")
    else()
      list(APPEND WINDOWS ${f})
    endif()
  endforeach()
  foreach(l ${lists})
    set(${PREFIX}_${l} ${${l}} PARENT_SCOPE)
  endforeach()
endfunction()
