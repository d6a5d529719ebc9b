#pragma once

#include <QStringList>
#include <QStringView>

#include <string>
#include <vector>

// One UTF-16 text as UTF-8. At most 32767 code units are converted; a text that is empty
// or holds an unpaired surrogate gives "".
std::string toUtf8(QStringView text);

// The command-line arguments after the program path, each as UTF-8, in order.
std::vector<std::string> collectArguments(const QStringList &arguments);
