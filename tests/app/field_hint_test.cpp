// Typing Chinese through an input method: while the input method composes (Pinyin that is not
// yet the field's text), the grey hint of every text field hides, so that it never shows beneath
// the first word being typed. The shared fields and a hand-made field with FieldHint, over a
// one-line TextInput and a multi-line TextEdit.
#include "find_item.h"
#include "support/qt_test_main.h"
#include "support/screen_scene.h"

#include <QInputMethodEvent>
#include <QQmlComponent>
#include <QQuickItem>
#include <QtTest>

class FieldHintTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void theHintHidesWhileAnInputMethodComposes_data()
    {
        QTest::addColumn<QByteArray>("qml");
        // Each field names its text input as `input`.
        QTest::newRow("form field") << QByteArray("FormTextField { width: 300; hint: \"标题\" }");
        QTest::newRow("settings field") << QByteArray("SettingsTextField { width: 300; hint: \"服务地址\" }");
        QTest::newRow("sign-in field") << QByteArray("LoginField { width: 320; hint: \"账号\"; icon: \"person\" }");
        QTest::newRow("hand-made over a TextInput")
            << QByteArray("Item { width: 300; height: 40; property Item input: editor\n"
                          "  TextInput { id: editor; anchors.fill: parent }\n"
                          "  FieldHint { input: editor; anchors.fill: editor; text: \"搜索文件名…\" } }");
        QTest::newRow("hand-made over a TextEdit")
            << QByteArray("Item { width: 300; height: 80; property Item input: editor\n"
                          "  TextEdit { id: editor; anchors.fill: parent }\n"
                          "  FieldHint { input: editor; anchors.fill: editor; text: \"子任务文字\" } }");
    }

    void theHintHidesWhileAnInputMethodComposes()
    {
        QFETCH(QByteArray, qml);
        // The fields reach no provider: the scene's home stays without a container.
        ScreenScene scene(400, 200, false, QDateTime(QDate(2026, 3, 12), QTime(9, 0)));
        QQmlComponent component(&scene.engine);
        component.setData("import QtQuick\nimport Ledra\n" + qml, QUrl(QStringLiteral("qrc:/field_hint_test.qml")));
        QQuickItem *root = scene.show(component, {}, false);
        QVERIFY2(root, qPrintable(component.errorString()));

        QQuickItem *hint = findItem(root, QStringLiteral("fieldHint"));
        auto *input = root->property("input").value<QQuickItem *>();
        QVERIFY(hint && input);
        QVERIFY(hint->isVisible());
        input->forceActiveFocus();

        // Pinyin being composed: not yet text, but the hint steps aside.
        QInputMethodEvent composing(QStringLiteral("ren"), {});
        QCoreApplication::sendEvent(input, &composing);
        QCOMPARE(input->property("preeditText").toString(), QStringLiteral("ren"));
        QCOMPARE(input->property("text").toString(), QString());
        QVERIFY(!hint->isVisible());

        // The chosen characters become the text.
        QInputMethodEvent committed;
        committed.setCommitString(QStringLiteral("人"));
        QCoreApplication::sendEvent(input, &committed);
        QCOMPARE(input->property("text").toString(), QStringLiteral("人"));
        QVERIFY(!hint->isVisible());

        // Emptied again, the hint is back.
        input->setProperty("text", QString());
        QVERIFY(hint->isVisible());
    }
};

LEDRA_QTEST_MAIN(FieldHintTest)
#include "field_hint_test.moc"
