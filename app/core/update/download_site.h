#pragma once

#include <QString>

// Where updates are published: the origin of the download site, from the environment
// variable LEDRA_DOWNLOAD_SITE (an https origin, or an http origin on this machine for
// tests). No host is built in; without one the program never looks for updates.
QString downloadSiteFromEnvironment();

// What the update section shows when no download site is configured.
QString updatesNotConfiguredMessage();
