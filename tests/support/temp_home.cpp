#include "support/temp_home.h"

TempHome::TempHome() : m_previous(qgetenv("LEDRA_HOME"))
{
    qputenv("LEDRA_HOME", m_dir.path().toUtf8());
}

TempHome::~TempHome()
{
    qputenv("LEDRA_HOME", m_previous);
}
