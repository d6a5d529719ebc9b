# Writes the program's desktop entry under the install prefix; `cmake --install` runs it. The
# entry names the program by its name where the prefix's program folder is on PATH, else by its
# full path (quoted as the desktop entry format asks), so that the launcher finds it either way.
# In: OMBREL_DESKTOP_IN (the entry's template), OMBREL_DESKTOP_ID, OMBREL_BINDIR and
# OMBREL_DATADIR (folders below the prefix), OMBREL_STAGE (a folder of the build where the entry
# is written before file(INSTALL) puts it in place and notes it in install_manifest.txt).
cmake_path(SET bindir NORMALIZE "${CMAKE_INSTALL_PREFIX}/${OMBREL_BINDIR}/")
set(on_path FALSE)
string(REPLACE ":" ";" search "$ENV{PATH}")
foreach(dir IN LISTS search)
  if(dir STREQUAL "")
    continue()
  endif()
  cmake_path(SET dir NORMALIZE "${dir}/")
  if(dir STREQUAL bindir)
    set(on_path TRUE)
  endif()
endforeach()

if(on_path)
  set(OMBREL_EXEC Ombrel)
  set(OMBREL_TRY_EXEC Ombrel)
else()
  set(program "${bindir}Ombrel")
  set(OMBREL_TRY_EXEC "${program}")
  # Inside a quoted argument \ " ` $ take a backslash, which the entry's string escapes once
  # more; a % is doubled.
  set(quoted "${program}")
  string(REPLACE "\\" "\\\\\\\\" quoted "${quoted}")
  string(REPLACE "\"" "\\\\\"" quoted "${quoted}")
  string(REPLACE "`" "\\\\`" quoted "${quoted}")
  string(REPLACE "$" "\\\\$" quoted "${quoted}")
  string(REPLACE "%" "%%" quoted "${quoted}")
  set(OMBREL_EXEC "\"${quoted}\"")
endif()

set(staged "${OMBREL_STAGE}/${OMBREL_DESKTOP_ID}.desktop")
file(REMOVE "${staged}")
configure_file("${OMBREL_DESKTOP_IN}" "${staged}" @ONLY)
message(STATUS "Desktop entry: Exec=${OMBREL_EXEC}")
# file(INSTALL) takes a file of the same time as the one in place for up to date: an entry
# written for another PATH within the same second would be left as it was.
file(REMOVE "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${OMBREL_DATADIR}/applications/${OMBREL_DESKTOP_ID}.desktop")
file(INSTALL "${staged}" DESTINATION "${CMAKE_INSTALL_PREFIX}/${OMBREL_DATADIR}/applications")
