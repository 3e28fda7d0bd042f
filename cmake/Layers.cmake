# The core must stay portable: it may not link Qt or any desktop library.
# This runs at configure time over the resolved link interface of tralune_core.
function(tralune_check_core_links)
  get_target_property(libs tralune_core LINK_LIBRARIES)
  get_target_property(ilibs tralune_core INTERFACE_LINK_LIBRARIES)
  foreach(lib IN LISTS libs ilibs)
    if(lib MATCHES "Qt|qt6|X11|atspi|secret|gtk|glib")
      message(FATAL_ERROR "tralune_core must not link '${lib}': move that code to src/ui or src/platform")
    endif()
  endforeach()
endfunction()
tralune_check_core_links()
