#pragma once
// Another program holding a row of a table in edit while the object lives (the helper
// "TariffaTieneLaRiga" of this test executable, in MenzioniTest.cpp).
#include "support/figli.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

namespace aiutoTariffa {

class RigaTenuta {
public:
    RigaTenuta(const QString& file, const QString& tabella, const QString& codice)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SARVEL_TARIFFA_FILE"), file);
        env.insert(QStringLiteral("SARVEL_TARIFFA_TABELLA"), tabella);
        env.insert(QStringLiteral("SARVEL_TARIFFA_CODICE"), codice);
        figlio_.setProcessEnvironment(env);
        figlio_.start(QCoreApplication::applicationFilePath(), testsupport::ArgomentiFiglio("TariffaTieneLaRiga"));
        pronto_ = figlio_.waitForStarted(10000);
        QByteArray uscita;
        while (pronto_ && !uscita.contains("PRONTO")) {
            pronto_ = figlio_.waitForReadyRead(15000);
            uscita += figlio_.readAllStandardOutput();
        }
    }
    ~RigaTenuta()
    {
        figlio_.write("fine\n");
        figlio_.closeWriteChannel();
        figlio_.waitForFinished(15000);
    }
    bool pronto() const { return pronto_; }

private:
    QProcess figlio_;
    bool pronto_ = false;
};

} // namespace aiutoTariffa
