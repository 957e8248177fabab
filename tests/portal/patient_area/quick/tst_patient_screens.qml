import QtQuick
import QtQuick.Controls
import QtTest
import app
import "../../../support/settle.js" as Settle
import "../../../support/covering.js" as Covering

// The patient's pages as a patient meets them, against the fake backend:
// what each page shows for each kind of reply (the error state with a retry
// for a failure, never sample values), the Arabic-only texts in English, the
// family cards' routes, and the forms' bodies, field errors and busy buttons.
Item {
    id: root
    width: 1366
    height: 768

    OverlayHost { id: host }

    // The content of the topmost dialog or sheet.
    function shown() { return Settle.topOverlay(host) }

    Component { id: dossierScreen; HealthDossierScreen { anchors.fill: parent } }
    Component { id: emergencyScreen; EmergencyIdScreen { anchors.fill: parent } }
    Component { id: vaultScreen; FamilyVaultScreen { anchors.fill: parent } }
    Component { id: dependentScreen; DependentDossierScreen { anchors.fill: parent } }
    Component { id: vitalsScreen; VitalsTrackerScreen { anchors.fill: parent } }
    Component { id: dosesScreen; MedicationAdherenceScreen { anchors.fill: parent } }
    Component { id: vaccinesScreen; VaccinationScheduleScreen { anchors.fill: parent } }
    // The pages a window of 1024 by 640 and one of 1366 by 768 leave below
    // the shell's top bar.
    Component { id: smallPage; Item { width: 1024; height: 584 } }
    Component { id: tallPage; Item { width: 1366; height: 712 } }

    TestCase {
        name: "PatientScreens"
        when: windowShown

        // A sign-out forgets every page's data, so each test starts with a first load.
        function init() {
            AuthNotifier.signOut()
            tryVerify(() => !MyHealthRecord.shown && !FamilyDependents.shown)
            AppRouter.go("/home")
        }

        function cleanup() {
            backend.clear()
            while (Overlays.openCount > 0)
                Overlays.closeCurrentRoute()
            while (SnackBar.showing)
                SnackBar.dismiss()
            if (!AppLocale.isArabic)
                AppLocale.toggleLocale()
        }

        // Scripts the reply, opens the page and reloads its provider.
        function open(component, provider, path, status, body) {
            backend.reply("GET", path, status, body)
            const screen = createTemporaryObject(component, root)
            provider.start()
            tryVerify(() => !provider.isLoading)
            wait(0)
            return screen
        }

        function visibleTexts(item) {
            let texts = []
            if (item.visible === false)
                return texts
            if (item.text !== undefined && typeof item.text === "string" && item.text.length > 0)
                texts.push(item.text)
            for (let i = 0; i < item.children.length; ++i)
                texts = texts.concat(visibleTexts(item.children[i]))
            if (item.contentItem && item.contentItem !== item && item.contentItem.children)
                for (let j = 0; j < item.contentItem.children.length; ++j)
                    texts = texts.concat(visibleTexts(item.contentItem.children[j]))
            return texts
        }

        function test_replyTable_data() {
            const failures = [
                { tag: "server error", status: 503, body: "{}" },
                { tag: "error envelope", status: 200, body: '{"status":"error","message":"مرفوض"}' },
                { tag: "no status", status: 200, body: '{"data":[]}' },
                { tag: "wrong type", status: 200, body: '{"status":"success","data":"oops"}' }
            ]
            const pages = [
                { name: "dossier", component: dossierScreen, provider: MyHealthRecord, path: "/api/patient/my-health-record/",
                  empty: '{"status":"success","data":{}}', emptyShows: "لا توجد فحوصات أو أشعة مسجلة" },
                { name: "emergency", component: emergencyScreen, provider: EmergencyId, path: "/api/patient/emergency-id/",
                  empty: '{"status":"success","data":{}}', emptyShows: "—" },
                { name: "vault", component: vaultScreen, provider: FamilyDependents, path: "/api/patient/family/",
                  empty: '{"status":"success","data":[]}', emptyShows: "لم تتم إضافة أفراد عائلة بعد" },
                { name: "vitals", component: vitalsScreen, provider: VitalsLog, path: "/api/patient/vitals/",
                  empty: '{"status":"success","data":null}', emptyShows: "لا توجد قراءات حيوية مسجلة" },
                { name: "doses", component: dosesScreen, provider: AdherenceLog, path: "/api/patient/adherence/",
                  empty: '{"status":"success","data":[]}', emptyShows: "لا توجد جرعات أدوية مسجلة حالياً" },
                { name: "vaccines", component: vaccinesScreen, provider: Vaccinations, path: "/api/patient/vaccinations/",
                  empty: '{"status":"success","data":[]}', emptyShows: "" }
            ]
            let rows = []
            for (const page of pages) {
                rows.push({ tag: page.name + ": empty success", page: page, status: 200, body: page.empty, failed: false })
                for (const failure of failures)
                    rows.push({ tag: page.name + ": " + failure.tag, page: page, status: failure.status,
                                body: failure.body, failed: true })
            }
            return rows
        }
        function test_replyTable(data) {
            const screen = open(data.page.component, data.page.provider, data.page.path, data.status, data.body)
            compare(data.page.provider.failed, data.failed)
            const error = findChild(screen, "loadError")
            compare(error !== null && error.visible, data.failed)
            // The failure's own text, not an empty one, follows the label's prefix.
            if (data.failed)
                verify(data.page.provider.errorText.length > 0 && error.text.endsWith(data.page.provider.errorText),
                       error.text)
            verify(findChild(screen, "retryButton").visible === data.failed)
            const texts = visibleTexts(screen)
            if (data.failed) {
                // Nothing built in stands in for the patient's data.
                verify(texts.indexOf("O+") < 0)
                verify(!texts.some(t => t.indexOf("حساسية بنسلين") >= 0 || t.indexOf("OPV") >= 0))
            } else if (data.page.emptyShows) {
                verify(texts.indexOf(data.page.emptyShows) >= 0, texts.join(" | "))
            } else {
                compare(findChild(screen, "vaccineCard"), null)
            }
        }

        // A refresh while the service fails keeps the record on screen and
        // says so above it, with a retry; English screens get English texts.
        function test_failedRefreshKeepsTheRecordAndSaysSo_data() {
            return [
                { tag: "Arabic", arabic: true, error: "خطأ: حدث خطأ أثناء معالجة الطلب.", retry: "إعادة المحاولة" },
                { tag: "English", arabic: false, error: "خطأ: Server processing error.", retry: "Retry" }
            ]
        }
        function test_failedRefreshKeepsTheRecordAndSaysSo(data) {
            if (AppLocale.isArabic !== data.arabic)
                AppLocale.toggleLocale()
            const path = "/api/patient/my-health-record/"
            const screen = open(dossierScreen, MyHealthRecord, path, 200,
                                '{"status":"success","data":{"prescriptions":[{"medication_name":"Amoxicillin"}]}}')
            verify(findChild(screen, "dossierPage").visible)
            verify(!findChild(screen, "refreshFailed").visible)

            backend.reply("GET", path, 503, '{"message":""}')
            // From the keyboard: a pointer aimed while the page's layout
            // settles can miss the button.
            findChild(screen, "refreshButton").forceActiveFocus()
            keyClick(Qt.Key_Space)
            tryVerify(() => findChild(screen, "refreshFailed").visible)
            verify(findChild(screen, "dossierPage").visible)
            compare(findChild(screen, "prescriptionCard").title, "Amoxicillin")
            compare(findChild(screen, "refreshError").text, data.error)
            compare(findChild(screen, "refreshRetryButton").text, data.retry)

            backend.reply("GET", path, 200, '{"status":"success","data":{}}')
            findChild(screen, "refreshRetryButton").forceActiveFocus()
            keyClick(Qt.Key_Space)
            tryVerify(() => !findChild(screen, "refreshFailed").visible)
            tryVerify(() => findChild(screen, "noPrescriptions").visible)
        }

        function test_retryAfterAFailureShowsTheRecord() {
            const screen = open(emergencyScreen, EmergencyId, "/api/patient/emergency-id/", 503, "{}")
            verify(findChild(screen, "retryButton").visible)
            backend.reply("GET", "/api/patient/emergency-id/", 200,
                          '{"status":"success","data":{"blood_group":"AB-","emergency_contact_phone":"777 1"}}')
            mouseClick(findChild(screen, "retryButton"))
            tryVerify(() => findChild(screen, "emergencyPage").visible)
            compare(findChild(screen, "bloodGroup").text, "\u2066AB-\u2069")
            verify(findChild(screen, "callContactButton").visible)
        }

        function test_arabicOnlyTextsStayArabicInEnglish() {
            AppLocale.toggleLocale()
            const screen = open(dossierScreen, MyHealthRecord, "/api/patient/my-health-record/", 200,
                                '{"status":"success","data":{"prescriptions":[{}],"lab_results":[{"result_value":5.4}]}}')
            const texts = visibleTexts(screen)
            verify(texts.indexOf("دواء") >= 0, texts.join(" | "))
            verify(texts.indexOf("تحليل مخبري") >= 0)
            verify(texts.indexOf("النتيجة: 5.4") >= 0)
            verify(texts.indexOf("Prescriptions Archive:") >= 0)
            compare(findChild(screen, "linkButton").visible, false)
            const card = open(emergencyScreen, EmergencyId, "/api/patient/emergency-id/", 200, '{"status":"success","data":{}}')
            const cardTexts = visibleTexts(card)
            verify(cardTexts.indexOf("الحساسيات المفرطة والدوائية") >= 0)
            compare(findChild(card, "call195Button").Accessible.name, "Call 195")
            verify(!findChild(card, "callContactButton").visible)
        }

        // The dossier leads to the patient's other screens, each pushed over
        // it by keyboard, and names them in the UI language, on cards of
        // equal width.
        function test_dossierLeadsToThePatientsOtherScreens_data() {
            return [
                { tag: "family vault", card: "familyVaultCard", route: "family_vault",
                  ar: "خزينة العائلة الصحية الموحدة", en: "Family Medical Vault" },
                { tag: "vitals", card: "vitalsCard", route: "vitals_tracker",
                  ar: "مؤشرات العلامات الحيوية", en: "Vital Signs Tracker" },
                { tag: "doses", card: "dosesCard", route: "pill_reminder",
                  ar: "منبه وجدول الأدوية السريرية", en: "Medication Schedule & Pill Tracker" },
                { tag: "vaccinations", card: "vaccinationsCard", route: "vaccinations",
                  ar: "جدول التطعيمات واللقاحات الوطنية", en: "National Immunization Schedule" }
            ]
        }
        function test_dossierLeadsToThePatientsOtherScreens(data) {
            AppRouter.go("/dossier")
            const screen = open(dossierScreen, MyHealthRecord, "/api/patient/my-health-record/", 200,
                                '{"status":"success","data":{}}')
            const card = findChild(screen, data.card)
            compare(card.title, data.ar)
            AppLocale.toggleLocale()
            compare(card.title, data.en)
            // Two to a row, each as wide as the others whatever its texts.
            compare(card.width, findChild(screen, "vaccinationsCard").width)
            verify(card.width < screen.width / 2)
            card.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            tryCompare(AppRouter, "routeName", data.route)
            compare(AppRouter.pages[AppRouter.pages.length - 1].entries.length, 2)
        }

        // The floating button of the vault, the vitals and the doses lies
        // over no entry, at rest or scrolled to the end, in either language
        // and window size.
        function test_theButtonCoversNoEntry_data() {
            const pages = [
                { name: "vault", component: vaultScreen, provider: FamilyDependents, path: "/api/patient/family/",
                  entry: '{"full_name":"سالم علي","relation_type_display":"ابن"}', list: "dependentList",
                  button: "addDependentButton" },
                { name: "vitals", component: vitalsScreen, provider: VitalsLog, path: "/api/patient/vitals/",
                  entry: '{"vital_type":"blood_pressure","systolic_bp":120,"diastolic_bp":80}', list: "readingList",
                  button: "logReadingButton" },
                { name: "doses", component: dosesScreen, provider: AdherenceLog, path: "/api/patient/adherence/",
                  entry: '{"medication_name":"Amoxicillin"}', list: "doseList", button: "logDoseButton" }
            ]
            let rows = []
            for (const page of pages)
                for (const size of [{ name: "1024x640", page: smallPage }, { name: "1366x768", page: tallPage }])
                    for (const arabic of [true, false])
                        rows.push({ tag: page.name + " " + size.name + (arabic ? " Arabic" : " English"), page: page,
                                    size: size.page, arabic: arabic })
            return rows
        }
        function test_theButtonCoversNoEntry(data) {
            if (AppLocale.isArabic !== data.arabic)
                AppLocale.toggleLocale()
            const holder = createTemporaryObject(data.size, root)
            backend.reply("GET", data.page.path, 200,
                          '{"status":"success","data":[' + Array(20).fill(data.page.entry).join(",") + ']}')
            const screen = createTemporaryObject(data.page.component, holder)
            data.page.provider.start()
            const list = findChild(screen, data.page.list)
            tryCompare(list, "count", 20)
            waitForRendering(screen)
            const button = findChild(screen, data.page.button)
            compare(Covering.coveredBy(button, screen), [], "at rest")
            list.positionViewAtEnd()
            waitForRendering(screen)
            compare(Covering.coveredBy(button, screen), [], "scrolled to the end")
        }

        function test_familyCardsOpenTheirOwnDossier() {
            const screen = open(vaultScreen, FamilyDependents, "/api/patient/family/", 200,
                '{"status":"success","data":[{"relation_type_display":"ابن","dependent_patient":{"full_name":"سالم علي","patient_id":"4/1"}},{"full_name":"بلا رقم"}]}')
            tryCompare(findChild(screen, "dependentList"), "count", 2)
            const cards = Array.from(findChild(screen, "dependentList").contentItem.children).filter(c => c.objectName === "dependentCard")
            const withoutId = cards.find(c => c.title === "بلا رقم")
            verify(!withoutId.tappable)
            compare(withoutId.focusPolicy, Qt.NoFocus)
            const card = cards.find(c => c.title === "سالم علي")
            card.forceActiveFocus()
            keyClick(Qt.Key_Space)
            tryCompare(AppRouter, "routeName", "dependent_dossier")
            const pages = AppRouter.pages
            const entries = pages[pages.length - 1].entries
            const args = entries[entries.length - 1].arguments
            compare(args.dependentId, "4/1")
            compare(args.dependentName, "سالم علي")
        }

        function test_dependentDossierLoadsItsOwnPath() {
            backend.reply("GET", "/api/patient/family/41/dossier/", 200,
                          '{"status":"success","data":{"lab_results":[{"service_name":"CBC"}]}}')
            const screen = createTemporaryObject(dependentScreen, root, { dependentId: "41", dependentName: "سالم علي" })
            tryVerify(() => findChild(screen, "dependentPage").visible)
            compare(backend.count("GET", "/api/patient/family/41/dossier/"), 1)
            verify(findChild(screen, "diagnosticsHeading").visible)
            verify(findChild(screen, "noVisits").visible)
            compare(findChild(screen, "headerCard").line, "ID: #41")
        }

        function test_addDependentSendsTextsOnceAndNothingForABlankName() {
            backend.reply("GET", "/api/patient/family/", 200, '{"status":"success","data":[]}')
            backend.reply("POST", "/api/patient/family/", 201, '{"id":9}', 200)
            PortalLaunchers.showAddDependentDialog()
            tryVerify(() => shown() !== null)
            const content = shown()
            wait(0)
            const name = findChild(content, "nameField")
            const save = findChild(content, "saveButton")
            name.text = "   "
            mouseClick(save)
            wait(50)
            compare(backend.count("POST", "/api/patient/family/"), 0)
            name.text = " ريم خالد "
            findChild(content, "ageField").text = "٧"
            mouseClick(save)
            verify(!save.enabled)
            mouseClick(save)
            tryVerify(() => backend.count("POST", "/api/patient/family/") === 1)
            compare(backend.lastBody("/api/patient/family/"),
                    '{"full_name":"ريم خالد","relation_type":"child","gender":"M","age":"7"}')
            tryCompare(Overlays, "openCount", 0)
            compare(backend.count("POST", "/api/patient/family/"), 1)
            tryCompare(SnackBar, "text", "تم إضافة فرد العائلة بنجاح")
        }

        function test_vitalSheetRefusesLettersWithAFieldError() {
            backend.reply("POST", "/api/patient/vitals/", 201, '{}')
            PortalLaunchers.showLogVitalSheet()
            tryVerify(() => shown() !== null)
            const content = shown()
            wait(0)
            const first = findChild(content, "firstField")
            const second = findChild(content, "secondField")
            compare(first.text, "120")
            compare(second.text, "80")
            second.forceActiveFocus()
            second.selectAll()
            keyClick(Qt.Key_A)
            mouseClick(findChild(content, "saveButton"))
            wait(50)
            compare(backend.count("POST", "/api/patient/vitals/"), 0)
            compare(second.errorText, "أدخل رقماً صحيحاً")
            verify(Overlays.openCount > 0)
        }

        // The reading opens with the type's usual values, selected when a
        // field takes the focus (the sheet's opening, Tab, a click): what is
        // typed replaces them and is what the request carries.
        function test_typingReplacesTheDefaultReading() {
            backend.reply("POST", "/api/patient/vitals/", 201, '{}')
            PortalLaunchers.showLogVitalSheet()
            tryVerify(() => shown() !== null)
            let content = Settle.settled(this, shown())
            tryVerify(() => findChild(content, "firstField").activeFocus)
            wait(0)
            keyClick(Qt.Key_1); keyClick(Qt.Key_3); keyClick(Qt.Key_5)
            keyClick(Qt.Key_Tab)
            verify(findChild(content, "secondField").activeFocus)
            wait(0)
            keyClick(Qt.Key_8); keyClick(Qt.Key_5)
            mouseClick(findChild(content, "saveButton"))
            tryVerify(() => backend.count("POST", "/api/patient/vitals/") === 1)
            let body = JSON.parse(backend.lastBody("/api/patient/vitals/", "POST"))
            compare(body.systolic_bp, 135)
            compare(body.diastolic_bp, 85)
            tryCompare(Overlays, "openCount", 0)

            PortalLaunchers.showLogVitalSheet()
            tryVerify(() => shown() !== null)
            content = Settle.settled(this, shown())
            content.controller.applyVitalTypeDefaults("spo2")
            compare(findChild(content, "firstField").text, "98")
            findChild(content, "typeCombo").forceActiveFocus()
            mouseClick(findChild(content, "firstField"))
            wait(0)
            keyClick(Qt.Key_9); keyClick(Qt.Key_7)
            mouseClick(findChild(content, "saveButton"))
            tryVerify(() => backend.count("POST", "/api/patient/vitals/") === 2)
            body = JSON.parse(backend.lastBody("/api/patient/vitals/", "POST"))
            compare(body.spo2, 97)
        }

        function test_doseSheetConfirmedUnchanged() {
            backend.reply("POST", "/api/patient/adherence/", 201, '{}', 200)
            PortalLaunchers.showLogDoseSheet()
            tryVerify(() => shown() !== null)
            wait(0)
            mouseClick(findChild(shown(), "saveButton"))
            tryVerify(() => backend.count("POST", "/api/patient/adherence/") === 1)
            compare(backend.lastBody("/api/patient/adherence/"),
                    '{"medication_name":"Amoxicillin 1g","status":"taken","notes":""}')
            tryCompare(Overlays, "openCount", 0)
        }

        function test_passportAsksToSignInWhenSignedOut() {
            verify(!AuthNotifier.state.isAuthenticated)
            PortalLaunchers.showHealthPassportSheet()
            tryVerify(() => shown() !== null)
            const content = shown()
            compare(findChild(content, "passportName").text, "المستخدم السريري")
            verify(!findChild(content, "qrBox").visible)
            mouseClick(findChild(content, "closePassport"))
            tryCompare(Overlays, "openCount", 0)
        }
    }
}
