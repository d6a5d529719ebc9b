#include "pages/reports/report_services.h"

#include "platform/qt_file_dialogs.h"
#include "platform/qt_share_sheet.h"

ReportScreens::ReportScreens(QObject *parent)
    : QObject(parent), m_saveDialog(std::make_unique<QtFileSaveDialog>()),
      m_clipboard(std::make_unique<QtClipboard>()),
      m_services(std::make_unique<ReportServices>(*m_saveDialog, *m_clipboard))
{
}

ReportScreens::~ReportScreens() = default;

ReportScreens *ReportScreens::create(QQmlEngine *, QJSEngine *)
{
    return new ReportScreens();
}
