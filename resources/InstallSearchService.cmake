# Run by `cmake --install` and by cpack: writes the session bus's file that starts the search
# without a window, naming the program where this install puts it. Written straight into the
# install, so that installs to two prefixes from one build never share a file on the way.
set(search_service share/dbus-1/services/org.example.tarnwick.Search.service)
configure_file(${CMAKE_CURRENT_LIST_DIR}/org.example.tarnwick.Search.service.in
  "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${search_service}" @ONLY)
message(STATUS "Installing: $ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${search_service}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_PREFIX}/${search_service}")
