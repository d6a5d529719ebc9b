# Refreshes the desktop's caches after `cmake --install` put the desktop entry and the icons
# under a live prefix, so that file managers offer the program under "Open with" and launchers
# show its icon at once: the desktop database of the prefix's applications folder and the icon
# cache of its hicolor theme. Skipped for a staged install (DESTDIR, a packager's build root,
# whose package refreshes them where it lands) and where the tools are not on PATH.
# In: OMBREL_DATADIR (the data folder below the prefix).
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()
set(data "${CMAKE_INSTALL_PREFIX}/${OMBREL_DATADIR}")
find_program(update_desktop_database update-desktop-database NO_CACHE NO_DEFAULT_PATH PATHS ENV PATH)
if(update_desktop_database)
  execute_process(COMMAND "${update_desktop_database}" -q "${data}/applications" RESULT_VARIABLE status)
  message(STATUS "Refreshing the desktop database: ${data}/applications (${status})")
endif()
find_program(gtk_update_icon_cache gtk-update-icon-cache NO_CACHE NO_DEFAULT_PATH PATHS ENV PATH)
if(gtk_update_icon_cache)
  # -t: a prefix's hicolor folder often lacks the theme's index, which lives in /usr/share.
  execute_process(COMMAND "${gtk_update_icon_cache}" -q -t -f "${data}/icons/hicolor" RESULT_VARIABLE status)
  message(STATUS "Refreshing the icon cache: ${data}/icons/hicolor (${status})")
endif()
