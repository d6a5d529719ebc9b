# Precompiled headers: the Qt, standard and JSON headers that nearly every file of a target
# includes are parsed once per target instead of once per file. The sanitizer build turns
# them off (scripts/test --sanitize), so that a file missing an include of its own still
# fails to build there.
option(LEDRA_PCH "Precompile the common Qt and standard headers" ON)

set(LEDRA_PCH_CORE
  <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QFuture> <QHash> <QList>
  <QObject> <QPromise> <QRegularExpression> <QSet> <QString> <QStringList> <QTimer> <QUrl>
  <QVariant>
  <algorithm> <functional> <memory> <optional> <stdexcept> <utility> <vector>
  <nlohmann/json.hpp>)
set(LEDRA_PCH_QUICK <QAbstractListModel> <QQmlEngine> <QQuickItem> <QtQml/qqmlregistration.h>)
set(LEDRA_PCH_GTEST <gtest/gtest.h>)
# Not QTest: it reads a macro whose value differs from folder to folder.
set(LEDRA_PCH_QTTEST <QQmlComponent> <QQuickWindow>)

# ledra_precompile(target [QUICK] [GTEST] [QTTEST]): the core headers and the named groups.
function(ledra_precompile target)
  if(NOT LEDRA_PCH)
    return()
  endif()
  cmake_parse_arguments(ARG "QUICK;GTEST;QTTEST" "" "" ${ARGN})
  set(headers ${LEDRA_PCH_CORE})
  if(ARG_QUICK OR ARG_QTTEST)
    list(APPEND headers ${LEDRA_PCH_QUICK})
  endif()
  if(ARG_GTEST)
    list(APPEND headers ${LEDRA_PCH_GTEST})
  endif()
  if(ARG_QTTEST)
    list(APPEND headers ${LEDRA_PCH_QTTEST})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# ccache caches a compile that uses a precompiled header only when the compiler hands the
# header's name on to the preprocessed text.
if(LEDRA_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  add_compile_options(-fpch-preprocess)
endif()
