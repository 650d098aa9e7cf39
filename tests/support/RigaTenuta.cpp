#include "support/RigaTenuta.h"

#include "platform/dao/dao.h"
#include "support/figli.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QProcessEnvironment>
#include <cstdio>
#include <iostream>
#include <string>

SARVEL_FIGLIO(TieneLaRiga)
{
    dao::Workspace ws;
    auto db = ws.openDatabase(qEnvironmentVariable("SARVEL_TENUTA_FILE"));
    auto rs = db->openTable(qEnvironmentVariable("SARVEL_TENUTA_TABELLA"));
    rs->setIndex(QStringLiteral("primaria"));
    rs->seek(QStringLiteral("="), qEnvironmentVariable("SARVEL_TENUTA_CODICE"));
    if (rs->noMatch()) {
        std::fprintf(stderr, "row not found\n");
        return 1;
    }
    rs->edit();
    std::cout << "PRONTO" << std::endl;
    std::string riga;
    std::getline(std::cin, riga);
    return 0;
}

namespace testsupport {

RigaTenuta::RigaTenuta(const QString& file, const QString& tabella, const QString& codice)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SARVEL_TENUTA_FILE"), file);
    env.insert(QStringLiteral("SARVEL_TENUTA_TABELLA"), tabella);
    env.insert(QStringLiteral("SARVEL_TENUTA_CODICE"), codice);
    figlio_.setProcessEnvironment(env);
    figlio_.start(QCoreApplication::applicationFilePath(), ArgomentiFiglio("TieneLaRiga"));
    pronto_ = figlio_.waitForStarted(10000);
    QByteArray uscita;
    while (pronto_ && !uscita.contains("PRONTO")) {
        pronto_ = figlio_.waitForReadyRead(15000);
        uscita += figlio_.readAllStandardOutput();
    }
}

RigaTenuta::~RigaTenuta()
{
    figlio_.write("fine\n");
    figlio_.closeWriteChannel();
    figlio_.waitForFinished(15000);
}

} // namespace testsupport
