// Drives the real sign-in page, profile editor and dossier over a container that talks to the
// stand-in service: sign-in, registration checks, the guest entry, the expired notice, the
// editor's save and the avatar change. Also renders the account screens for the gallery.
#include "account_scene.h"
#include "core/network/token_store.h"
#include "support/picture_fixtures.h"
#include "support/qt_test_main.h"
#include "support/utf8_text.h"

#include "core/files/avatar_image.h"
#include "pages/account/profile_edit_state.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>

namespace {

// Gives a marker for a missing item, so that a comparison fails with a readable message and a
// missing item is not mistaken for one with an empty text.
QString textOf(const AccountScene &scene, const QString &name)
{
    QQuickItem *item = scene.item(name);
    return item ? item->property("text").toString() : QStringLiteral("(missing)");
}

// Makes a PNG in memory to stand for a picked or photographed picture. The gradient covers the
// whole image, which matters because a new QImage starts with undefined pixels.
QByteArray pngBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient fill(0, 0, width, height);
    fill.setColorAt(0, QColor(40, 120, 200));
    fill.setColorAt(1, QColor(230, 120, 60));
    painter.fillRect(image.rect(), fill);
    // The painter must let go of the image before it is saved.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The opacity the item is drawn with: its own times its ancestors'.
qreal drawnOpacity(QQuickItem *item)
{
    // Fades may sit on any ancestor, so the item's own opacity is not enough: 0.5 inside a parent
    // at 0.5 is drawn at 0.25.
    qreal opacity = 1;
    for (; item; item = item->parentItem())
        opacity *= item->opacity();
    return opacity;
}

// Fills every part of the dossier the gallery shows. The first work record leaves its second month
// empty and the other has both, so both forms get drawn.
void fillDossier(AccountScene &scene)
{
    ProfileResume resume;
    resume.bio = u8("负责办公室综合文稿、会务组织与督查督办，熟悉公文处理流程。\n工作理念：事事有回音，件件有着落。");
    resume.birthDate = QStringLiteral("1990-05");
    resume.political = u8("中共党员");
    resume.education = u8("大学本科");
    resume.joinDate = QStringLiteral("2013-07");
    resume.phone = QStringLiteral("13800138000");
    resume.email = QStringLiteral("clerk@example.com");
    resume.works = {WorkRecord{QStringLiteral("2019-07"), QString(), u8("市政府办公室"), u8("综合科科长")},
                    WorkRecord{QStringLiteral("2013-07"), QStringLiteral("2019-06"), u8("区财政局"), u8("科员")}};
    // The dossier goes to the stored preferences and to the auth controller, so a page finds the
    // same data whichever of the two it reads.
    ProfilePrefs::storeResume(scene.prefs, resume);
    scene.auth()->updateFullProfile(u8("王小明"), u8("市政府办公室"), u8("综合科科长"), resume);
}

}  // namespace

// Each test builds its own AccountScene, with its own service, preferences and container, so no
// sign-in or avatar carries over to the next test. The class is declared in a source file, which
// is why the moc output is included at the end.
class AccountScreensTest : public QObject
{
    Q_OBJECT

private slots:
    // Set before each test function, because Qt Test drops the setting when a function ends. The
    // pattern matches any warning, so a QML binding error fails the test even if its checks pass.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void signingInWithTheTrimmedNameOpensTheGate()
    {
        AccountScene scene(400, 820);
        QVERIFY(scene.load(QStringLiteral("LoginPage.qml")));
        // The spy is made before the click, since it records only signals sent after its creation.
        QSignalSpy replaced(scene.container->shell().navigator(), &AppNavigator::replaceAllRequested);
        // At a width of 400 the brand is a header above the form. At 1280, in the tests below, it
        // is a pane beside it.
        QVERIFY(scene.item(QStringLiteral("login-brand-header")));
        QVERIFY(!scene.item(QStringLiteral("login-brand-pane")));
        // The text goes into the inner input of the named field. The spaces around the name have
        // to be gone by the time it reaches the service, which knows the account only as "clerk".
        QVERIFY(scene.type(QStringLiteral("loginUserName"), QStringLiteral("  clerk  "),
                           QStringLiteral("loginFieldInput")));
        QVERIFY(
            scene.type(QStringLiteral("loginPassword"), AccountScene::kPassword, QStringLiteral("loginFieldInput")));
        QVERIFY(scene.click(QStringLiteral("loginSubmit")));
        QTRY_COMPARE_WITH_TIMEOUT(replaced.count(), 1, 10000);
        QVERIFY(scene.auth()->state().isAccount());
        QCOMPARE(scene.auth()->name(), AccountScene::kUser);
    }

    // No credential service can keep the sign-in: the form says so under its message line.
    void withoutACredentialServiceTheFormSaysTheSignInLastsForThisRunOnly()
    {
        AccountScene scene(400, 820);
        QVERIFY(scene.load(QStringLiteral("LoginPage.qml")));
        // Absent at first, so its later appearance comes from the sign-in and not from the page's
        // initial state.
        QVERIFY(!scene.item(QStringLiteral("loginCredentialNotice")));
        // Has to come before the sign-in, which is when the credentials are to be kept.
        scene.credentials.setAvailable(false);
        // Needed because init() turns every warning into a failure. It is a check too: Qt Test
        // fails the function if the announced message never comes.
        QTest::ignoreMessage(QtWarningMsg, "No credential service is reachable; the sign-in is kept for this run only");
        QVERIFY(scene.signIn());
        QTRY_VERIFY(scene.item(QStringLiteral("loginCredentialNotice")));
        QCOMPARE(textOf(scene, QStringLiteral("loginCredentialNotice")), TokenStore::sessionOnlyMessage());
        QVERIFY(scene.shot(QStringLiteral("login_credential_notice_400.png")));
    }

    // The brand pane's foot names the running version, as the splash and the side navigation do.
    void theBrandFootNamesTheRunningVersion()
    {
        // The version belongs to the whole process, so the old value is put back for the tests
        // that follow.
        const QString kept = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(QStringLiteral("3.4.5+77"));
        {
            // The scene is built after the version is set and is gone before it is reset. The text
            // must show "v3.4.5", without the "+77" behind the plus sign.
            AccountScene scene(1280, 800);
            QVERIFY(scene.load(QStringLiteral("LoginPage.qml")));
            QTRY_COMPARE(textOf(scene, QStringLiteral("login-edition")), u8("EST. 2026 · 内测版 v3.4.5"));
        }
        QCoreApplication::setApplicationVersion(kept);
    }

    void registrationRefusesAPhoneLikeNameWithoutARequest()
    {
        AccountScene scene(1280, 800);
        QVERIFY(scene.load(QStringLiteral("LoginPage.qml")));
        QVERIFY(scene.item(QStringLiteral("login-brand-pane")));
        QVERIFY(scene.item(QStringLiteral("login-form-pane")));
        QVERIFY(scene.click(QStringLiteral("login-tab-register")));
        // The confirmation field exists only in the register form, so its arrival shows that the
        // switch has happened.
        QTRY_VERIFY(scene.item(QStringLiteral("loginConfirm")));
        // Without the spaces this is 11 digits starting with 1, so the check must look at the
        // trimmed name. No password has been typed yet: the message about the name has to come
        // first.
        QVERIFY(scene.type(QStringLiteral("loginUserName"), QStringLiteral(" 13800138000 "),
                           QStringLiteral("loginFieldInput")));
        QVERIFY(scene.click(QStringLiteral("loginSubmit")));
        QTRY_COMPARE(textOf(scene, QStringLiteral("loginMessage")),
                     u8("用户名不能是 1 开头的 11 位纯数字（与手机号冲突），请换一个"));
        // The refusal is decided in the form itself, and the service sees nothing.
        QVERIFY(scene.service.requests().isEmpty());

        // With a name that passes, the next check in line is reached: the two passwords differ in
        // their last digit.
        QVERIFY(scene.type(QStringLiteral("loginUserName"), QStringLiteral("x"), QStringLiteral("loginFieldInput")));
        QVERIFY(
            scene.type(QStringLiteral("loginPassword"), QStringLiteral("secret-7"), QStringLiteral("loginFieldInput")));
        QVERIFY(
            scene.type(QStringLiteral("loginConfirm"), QStringLiteral("secret-8"), QStringLiteral("loginFieldInput")));
        QVERIFY(scene.click(QStringLiteral("loginSubmit")));
        QTRY_COMPARE(textOf(scene, QStringLiteral("loginMessage")), u8("两次输入的密码不一致"));
        // Back to signing in: the message goes, the texts stay.
        QVERIFY(scene.click(QStringLiteral("login-tab-signin")));
        QTRY_COMPARE(textOf(scene, QStringLiteral("loginMessage")), QString());
        QCOMPARE(textOf(scene, QStringLiteral("loginTitle")), u8("欢迎回来"));
        // Checked again at the end, so it covers both refused submits and the switch between the
        // forms.
        QVERIFY(scene.service.requests().isEmpty());
    }

    void theBrandPaneStandsStillWhileTheFormEntersUnderTheTestSuite()
    {
        AccountScene scene(1280, 800);
        QVERIFY(scene.load(QStringLiteral("LoginPage.qml")));
        QQuickItem *tile = scene.item(QStringLiteral("login-watermark-tile"));
        QQuickItem *aura = scene.item(QStringLiteral("login-aura"));
        QQuickItem *title = scene.item(QStringLiteral("loginTitle"));
        QVERIFY(tile && aura && title);
        // Waits until the form's entrance has finished. The fade may be on a parent of the title,
        // hence the product over all ancestors.
        QTRY_COMPARE(drawnOpacity(title), 1.0);
        // With the form at rest, the decoration must stand at these exact values. A running
        // animation on the tile or the aura would move them off.
        QCOMPARE(tile->rotation(), -4.0);
        QCOMPARE(aura->scale(), 1.0);
        QCOMPARE(aura->opacity(), 0.7);
    }

    void theAccountCardShowsTheGuestBadgeOrTheAccountsSubtitle()
    {
        AccountScene scene(400, 860);
        // The guest state is set before the page loads, so the card is first drawn with the badge.
        // The sign-in below then changes it while the page is open.
        waitFor(scene.auth()->enterAsGuest());
        QVERIFY(scene.load(QStringLiteral("ProfilePage.qml")));
        QVERIFY(scene.item(QStringLiteral("profile-card-guest")));
        QCOMPARE(textOf(scene, QStringLiteral("profile-card-subtitle")), u8("游客"));

        QVERIFY(scene.signIn());
        // The third text is a blank, which counts as no title: the subtitle then reads "负责人" after
        // the organisation.
        scene.auth()->updateFullProfile(u8("王小明"), u8("办公室"), QStringLiteral(" "), ProfileResume());
        QTRY_COMPARE(textOf(scene, QStringLiteral("profile-card-subtitle")), u8("办公室 · 负责人"));
        QCOMPARE(textOf(scene, QStringLiteral("profile-card-name")), u8("王小明"));
        QVERIFY(!scene.item(QStringLiteral("profile-card-guest")));
        QSignalSpy pushed(scene.container->shell().navigator(), &AppNavigator::pushRequested);
        QVERIFY(scene.click(QStringLiteral("profile-archive-entry")));
        QVERIFY(scene.click(QStringLiteral("profile-cabinet-entry")));
        // Both entries must push a page, and compared without waiting, so the signal has to be
        // sent during the click itself.
        QCOMPARE(pushed.count(), 2);
        QCOMPARE(pushed.at(0).at(0).toUrl().fileName(), QStringLiteral("ProfileViewPage.qml"));
    }

    void theGuestEntryOpensTheGateAsAGuest()
    {
        AccountScene scene(400, 820);
        QVERIFY(scene.load(QStringLiteral("LoginPage.qml")));
        QSignalSpy replaced(scene.container->shell().navigator(), &AppNavigator::replaceAllRequested);
        QVERIFY(scene.click(QStringLiteral("loginGuestEntry")));
        // Like an account's sign-in, the guest entry replaces the whole stack of pages. Only the
        // auth state tells the two apart.
        QTRY_COMPARE(replaced.count(), 1);
        QVERIFY(scene.auth()->guest());
    }

    void afterAForcedSignOutThePageShowsTheNoticeWithTheName()
    {
        AccountScene scene(1280, 800);
        QVERIFY(scene.signIn());
        // The app still believes it is signed in here. It takes a request that the service turns
        // down to find out, and the password change below is that request.
        scene.service.revokeTokens(AccountScene::kUser);
        waitFor(scene.auth()->changePassword(AccountScene::kPassword, QStringLiteral("secret-2")));
        QTRY_VERIFY(scene.auth()->expired());
        // The page is loaded only after the session has expired, so the notice must come from the
        // kept state and not from a signal the page happened to hear.
        QVERIFY(scene.load(QStringLiteral("LoginPage.qml")));
        QTRY_COMPARE(textOf(scene, QStringLiteral("loginMessage")), u8("登录已过期，请重新登录"));
        // The outer item is the field, and its text lives in the inner input, so the search starts
        // from the field.
        QQuickItem *name =
            findShownItem(scene.item(QStringLiteral("loginUserName")), QStringLiteral("loginFieldInput"));
        QVERIFY(name);
        QCOMPARE(name->property("text").toString(), AccountScene::kUser);
    }

    void theEditorSavesTheDossierAndPushesItForAnAccount()
    {
        AccountScene scene(400, 860);
        QVERIFY(scene.signIn());
        QVERIFY(scene.load(QStringLiteral("ProfileEditPage.qml")));
        // Leaving the page is the sign that the save went through, so the spy stands ready before
        // anything is typed.
        QSignalSpy popped(scene.container->shell().navigator(), &AppNavigator::popRequested);
        QCOMPARE(textOf(scene, QStringLiteral("topbar-subtitle")), u8("保存后本机留存 · 多端同步"));
        QVERIFY(scene.type(QStringLiteral("profile-edit-name"), u8("小明"), QStringLiteral("formTextEditor")));
        QVERIFY(scene.click(QStringLiteral("profile-chip-共青团员")));
        QVERIFY(scene.click(QStringLiteral("profile-edit-works-add")));
        // The new record's editor has to be open before its organisation field can take text.
        QTRY_VERIFY(scene.item(QStringLiteral("profile-edit-work-edit-0")));
        QVERIFY(scene.type(QStringLiteral("profile-edit-w-org"), u8("区财政局"), QStringLiteral("formTextEditor")));
        QVERIFY(scene.click(QStringLiteral("profile-edit-save")));
        QTRY_COMPARE_WITH_TIMEOUT(popped.count(), 1, 5000);
        QCOMPARE(scene.toastText(), u8("档案已保存"));
        // Read back from the preferences, not from the page, to prove that the save reached
        // storage.
        const std::optional<ProfileResume> stored = AuthController::profileResumeFromPrefs(scene.prefs);
        QVERIFY(stored);
        QCOMPARE(stored->political, u8("共青团员"));
        QCOMPARE(stored->works.size(), 1);
        QCOMPARE(stored->works.first().org, u8("区财政局"));
        // Asks only that the typed name is contained, so text already in the field may remain
        // beside it.
        QVERIFY(scene.auth()->name().contains(u8("小明")));
        // The whole list is compared: one save gives exactly one push, with this key and no other.
        QCOMPARE(scene.pushed, QStringList{QStringLiteral("user_profile")});
        // The profile document must also be in the local database.
        QVERIFY(waitFor(scene.db.taskDao().getUserProfileKv()).has_value());
    }

    void aNewAvatarIsA512SquareJpegAndGoesToTheProfileDocument()
    {
        AccountScene scene(400, 860);
        QVERIFY(scene.signIn());
        // The picker hands out this file when asked, so it is set before the sheet is used. At 900
        // x 600 it is not square, so the square result below cannot come from passing the picture
        // through.
        scene.files.next = PickedFile{QStringLiteral("photo.png"), pngBytes(900, 600)};
        QVERIFY(scene.load(QStringLiteral("ProfileEditPage.qml")));
        QSignalSpy settled(AccountScreens::of(&scene.engine), &AccountScreens::avatarChangeSettled);
        QVERIFY(scene.click(QStringLiteral("profile-edit-avatar-change")));
        QTRY_VERIFY(scene.item(QStringLiteral("avatar-pick-sheet")));
        QVERIFY(scene.click(QStringLiteral("avatar-pick-gallery")));
        // The change runs on after the click, so the result is read only once it has settled.
        QTRY_COMPARE_WITH_TIMEOUT(settled.count(), 1, 5000);
        QCOMPARE(scene.files.asked, QList<PickKind>{PickKind::images});

        const std::optional<QByteArray> bytes = decodeAvatarBase64(scene.auth()->avatar());
        QVERIFY(bytes);
        // QBuffer takes a non-const pointer, but the reader only reads from it. `bytes` must
        // outlive the buffer, which does not copy it.
        QBuffer buffer(const_cast<QByteArray *>(&*bytes));
        QImageReader reader(&buffer);
        // The picked file was a PNG, so a JPEG here shows that the picture was encoded anew.
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.size(), QSize(kAvatarSide, kAvatarSide));
        // Controller, preferences and profile document must hold the same text. If one lagged
        // behind, the avatar would depend on where it is read.
        QCOMPARE(scene.prefs.getString(ProfilePrefs::avatarKey), scene.auth()->avatar());
        const std::optional<UserProfileKv> document = waitFor(scene.db.taskDao().getUserProfileKv());
        QVERIFY(document);
        QCOMPARE(document->avatar, scene.auth()->avatar());
        QCOMPARE(scene.pushed, QStringList{QStringLiteral("user_profile")});
        QTRY_COMPARE(scene.toastText(), u8("头像已更新"));
    }

    // A phone's 48-megapixel photo, which Qt refuses to read whole, becomes the avatar; an
    // avatar text that is such a photo itself (kept by another program) shows in the viewer.
    void aPhonesLargePhotoBecomesTheAvatarAndShowsInTheViewer()
    {
        // 8000 x 6000 pixels at 4 bytes each are 192,000,000 bytes, above the 128 MB that Qt 6
        // allows by default for one decoded image.
        const QByteArray photo = gradientPhotoJpeg(QSize(8000, 6000));
        AccountScene scene(400, 860);
        QVERIFY(scene.signIn());
        scene.files.next = PickedFile{QStringLiteral("IMG_0004.jpg"), photo};
        QVERIFY(scene.load(QStringLiteral("ProfileEditPage.qml")));
        QVERIFY(scene.changeAvatarFromGallery());
        QTRY_COMPARE(scene.toastText(), u8("头像已更新"));
        const std::optional<QByteArray> bytes = decodeAvatarBase64(scene.auth()->avatar());
        QVERIFY(bytes);
        QCOMPARE(QImage::fromData(*bytes).size(), QSize(kAvatarSide, kAvatarSide));

        // A second scene with a fresh account state, so the avatar made above has no part in the
        // viewer's check.
        AccountScene viewing(400, 860);
        QVERIFY(viewing.signIn());
        // Puts the photo's own bytes in as the avatar, past the encoding that would have made it
        // small.
        viewing.auth()->updateAvatar(QString::fromLatin1(photo.toBase64()));
        QVERIFY(viewing.load(QStringLiteral("ProfileViewPage.qml")));
        QVERIFY(
            AccountScreens::of(&viewing.engine)->openAvatarViewer(viewing.item(QStringLiteral("profile-view-page"))));
        QTRY_VERIFY(viewing.item(QStringLiteral("avatar-viewer-image")));
        QQuickItem *shown = viewing.item(QStringLiteral("avatar-viewer-image"));
        // The image item exists before its picture is decoded, so its first child is asked whether
        // it is ready.
        QVERIFY(!shown->childItems().isEmpty());
        QVERIFY(shown->childItems().first()->property("ready").toBool());
    }

    // "拍照" is offered only while a camera is present, and takes the avatar from it.
    void theSourceSheetOffersTheCameraWhereOneIsPresent()
    {
        AccountScene scene(400, 860);
        QVERIFY(scene.signIn());
        // The check captures this flag by reference, so changing it later acts as plugging in a
        // camera. It must live as long as the check can be called.
        bool present = false;
        AccountScreens::of(&scene.engine)->useCameraCheck([&present] { return present; });
        QVERIFY(scene.load(QStringLiteral("ProfileEditPage.qml")));
        QVERIFY(scene.click(QStringLiteral("profile-edit-avatar-change")));
        QTRY_VERIFY(scene.item(QStringLiteral("avatar-pick-sheet")));
        QVERIFY(scene.item(QStringLiteral("avatar-pick-gallery")));
        QVERIFY(!scene.item(QStringLiteral("avatar-pick-camera")));
        QVERIFY(scene.click(QStringLiteral("avatar-pick-cancel")));
        // The closed sheet has to be gone before the next click, or the wait for the camera entry
        // could meet the old sheet.
        QTRY_VERIFY(!scene.item(QStringLiteral("avatar-pick-sheet")));

        // The page is not loaded again: opening the sheet anew has to ask about the camera again.
        present = true;
        scene.camera.photo = pngBytes(700, 900);
        QSignalSpy settled(AccountScreens::of(&scene.engine), &AccountScreens::avatarChangeSettled);
        QVERIFY(scene.click(QStringLiteral("profile-edit-avatar-change")));
        QTRY_VERIFY(scene.item(QStringLiteral("avatar-pick-camera")));
        QVERIFY(scene.click(QStringLiteral("avatar-pick-camera")));
        QTRY_COMPARE_WITH_TIMEOUT(settled.count(), 1, 5000);
        QCOMPARE(scene.camera.asked.size(), 1);
        // The picture came from the camera alone, and the file picker was never opened.
        QVERIFY(scene.files.asked.isEmpty());
        QTRY_COMPARE(scene.toastText(), u8("头像已更新"));
        QVERIFY(!scene.auth()->avatar().isEmpty());
    }

    void aPickedFileThatIsNoPictureChangesNothing()
    {
        AccountScene scene(400, 860);
        waitFor(scene.auth()->enterAsGuest());
        // The name ends in .png but the content is plain text, so only decoding it can reveal that
        // it is no picture.
        scene.files.next = PickedFile{QStringLiteral("notes.png"), QByteArray("not a picture")};
        QVERIFY(scene.load(QStringLiteral("ProfileViewPage.qml")));
        QSignalSpy settled(AccountScreens::of(&scene.engine), &AccountScreens::avatarChangeSettled);
        // Starts the change directly with the source "gallery", without going through the sheet.
        AccountScreens::of(&scene.engine)
            ->runAvatarChange(scene.item(QStringLiteral("profile-view-page")), QStringLiteral("gallery"));
        // The signal comes after a failure too, so waiting for it does not hang on a bad file.
        QTRY_COMPARE(settled.count(), 1);
        QTRY_COMPARE(scene.toastText(), u8("选择图片失败"));
        QVERIFY(scene.auth()->avatar().isEmpty());
        // A failed change must leave the avatar empty and also queue nothing for the other
        // devices.
        QVERIFY(scene.pushed.isEmpty());
    }

    void gallery_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        // Two widths times two themes give four rows, named "400-light" to "1280-dark". gallery()
        // runs once for each.
        for (const int width : {400, 1280}) {
            for (const bool dark : {false, true}) {
                QTest::addRow("%d-%s", width, dark ? "dark" : "light") << width << dark;
            }
        }
    }

    void gallery()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        // The suffix keeps the four runs apart on disk: the login page becomes
        // "account_login_400_light.png" in the first.
        const QString suffix =
            QStringLiteral("_%1_%2.png").arg(width).arg(dark ? QStringLiteral("dark") : QStringLiteral("light"));
        const int height = width == 400 ? 860 : 800;
        {
            // Each picture has a scene in a block of its own, so one window and service are gone
            // before the next are made.
            AccountScene scene(width, height, dark);
            QVERIFY(scene.load(QStringLiteral("LoginPage.qml")));
            QVERIFY(scene.shot(QStringLiteral("account_login") + suffix));
        }
        const struct
        {
            const char *page;
            const char *name;
        } pages[] = {{"ProfilePage.qml", "account_profile_tab"},
                     {"ProfileViewPage.qml", "account_dossier"},
                     {"ProfileEditPage.qml", "account_profile_edit"}};
        for (const auto &p : pages) {
            AccountScene scene(width, height, dark);
            QVERIFY(scene.signIn());
            // Filled in after the sign-in and before the page loads, so that the page opens with
            // the full dossier.
            fillDossier(scene);
            QVERIFY(scene.load(QString::fromLatin1(p.page)));
            QVERIFY(scene.shot(QString::fromLatin1(p.name) + suffix));
        }
        {
            AccountScene scene(width, height, dark);
            // A guest with no stored dossier gives the page's empty state.
            waitFor(scene.auth()->enterAsGuest());
            QVERIFY(scene.load(QStringLiteral("ProfileViewPage.qml")));
            QVERIFY(scene.shot(QStringLiteral("account_dossier_empty") + suffix));
        }
        {
            // The work history with its first record open for editing.
            AccountScene scene(width, height, dark);
            QVERIFY(scene.signIn());
            fillDossier(scene);
            QVERIFY(scene.load(QStringLiteral("ProfileEditPage.qml")));
            QVERIFY(scene.click(QStringLiteral("profile-edit-work-row-0")));
            // The button appears only with the record's editor, so the picture is not taken before
            // it has opened.
            QTRY_VERIFY(scene.item(QStringLiteral("profile-edit-work-done")));
            // The open editor makes the page longer, and scrolling to the save button brings its
            // lower part into view.
            AccountScene::scrollIntoView(scene.item(QStringLiteral("profile-edit-save")));
            QVERIFY(scene.shot(QStringLiteral("account_profile_edit_works") + suffix));
        }
        {
            AccountScene scene(width, height, dark);
            QVERIFY(scene.signIn());
            // Encoding can fail and then gives no value, so it is checked before use. The 640 x
            // 480 source goes through the same encoding as a user's picture.
            const std::optional<QString> avatar = encodeAvatarBase64(pngBytes(640, 480));
            QVERIFY(avatar);
            scene.auth()->updateAvatar(*avatar);
            QVERIFY(scene.load(QStringLiteral("ProfileViewPage.qml")));
            QVERIFY(
                AccountScreens::of(&scene.engine)->openAvatarViewer(scene.item(QStringLiteral("profile-view-page"))));
            QTRY_VERIFY(scene.item(QStringLiteral("avatar-viewer-image")));
            QVERIFY(scene.shot(QStringLiteral("account_avatar_viewer") + suffix));
        }
    }
};

LEDRA_QTEST_MAIN(AccountScreensTest)
#include "account_screens_test.moc"
