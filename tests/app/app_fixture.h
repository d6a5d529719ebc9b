#pragma once

#include "core/db/app_database.h"
#include "core/platform/preference_store.h"
#include "providers/provider_container.h"
#include "support/in_memory_credential_store.h"
#include "support/temp_home.h"

#include <QQmlEngine>

#include <memory>

// A provider container over a fresh temporary database and preference file, without a
// service or a download site, installed as an engine's Providers; for screen tests that
// load QML on its own.
class AppFixture
{
public:
    AppFixture()
        : m_prefs(m_home.filePath(QStringLiteral("prefs.json"))),
          m_db(std::make_unique<DatabaseExecutor>(m_home.filePath(QStringLiteral("ledra.sqlite3"))))
    {
        ProviderServices services;
        services.credentials = &m_credentials;
        services.service = ServiceConfig{};
        services.downloadSite = QString();
        m_container = std::make_unique<ProviderContainer>(&m_db, &m_prefs, services);
    }

    void install(QQmlEngine &engine) { ProviderContainer::install(&engine, m_container.get()); }

    ProviderContainer &container() { return *m_container; }
    AppDatabase &db() { return m_db; }
    PreferenceStore &prefs() { return m_prefs; }
    const TempHome &home() const { return m_home; }

private:
    TempHome m_home;
    InMemoryCredentialStore m_credentials;
    PreferenceStore m_prefs;
    AppDatabase m_db;
    std::unique_ptr<ProviderContainer> m_container;
};
