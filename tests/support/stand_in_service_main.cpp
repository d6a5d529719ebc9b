// Runs the stand-in service by hand, for trying the program against it:
//   ledra_stand_in [--port N] [--seed name:password]...
// then start the program with LEDRA_API_ORIGIN set to the origin it prints.
#include "support/stand_in_service.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("In-memory stand-in for the account service"));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (default: any free one)."),
                      QStringLiteral("N"), QStringLiteral("0")});
    parser.addOption(
        {QStringLiteral("seed"), QStringLiteral("Create the account name:password."), QStringLiteral("account")});
    parser.process(app);

    StandInService service;
    for (const QString &seed : parser.values(QStringLiteral("seed"))) {
        const qsizetype colon = seed.indexOf(QLatin1Char(':'));
        if (colon <= 0) {
            std::fprintf(stderr, "--seed wants name:password, got %s\n", qPrintable(seed));
            return 2;
        }
        service.seedAccount(seed.left(colon), seed.mid(colon + 1));
    }
    if (!service.start(quint16(parser.value(QStringLiteral("port")).toUInt()))) {
        std::fprintf(stderr, "Could not listen on 127.0.0.1\n");
        return 1;
    }
    std::printf("LEDRA_API_ORIGIN=%s\n", qPrintable(service.origin()));
    std::fflush(stdout);
    return app.exec();
}
