import QtQuick
import QtQuick.Controls
import QtTest
import app
import "../../../../support/settle.js" as Settle

// The row dialogs as the receptionist meets them, opened through their
// launchers above the overlay host: their texts in both languages, the field
// messages, which buttons are enabled while a request runs, and where the
// walk-in's snack bar leads.
Item {
    id: root
    width: 1366
    height: 768

    OverlayHost { id: host }
    SnackBarHost { id: snackBarHost }

    function setArabic(arabic) {
        if (AppLocale.isArabic !== arabic)
            AppLocale.toggleLocale()
    }

    // The content of the topmost dialog or sheet.
    function shown() { return Settle.topOverlay(host) }

    function closeAll() {
        while (Overlays.openCount > 0)
            Overlays.closeCurrentRoute()
        SnackBar.dismiss()
        while (SnackBar.showing)
            SnackBar.dismiss()
        backend.clear()
    }

    TestCase {
        name: "QuickAddPatientDialog"
        when: windowShown

        function cleanup() { closeAll() }

        function open() {
            ReceptionLaunchers.showQuickAddPatientDialog()
            tryVerify(() => shown() !== null)
            // Still until its entrance ends: a click while a sheet slides up
            // lands where the control no longer is.
            return Settle.settled(this, shown())
        }

        function test_textsAndFieldMessages_data() {
            return [
                { tag: "Arabic", arabic: true, title: "إضافة مريض فوري", register: "اعتماد وفتح الملف", cancel: "إلغاء",
                  name: "يرجى إدخال اسم المريض", phone: "رقم الهاتف مطلوب", shortPhone: "رقم الهاتف غير مكتمل (9 أرقام على الأقل)",
                  enqueue: "إدراج المريض فوراً في طابور كشفية اليوم", male: "ذكر (Male)" },
                { tag: "English", arabic: false, title: "Quick Add Patient", register: "Register Patient", cancel: "Cancel",
                  name: "Name is required", phone: "Phone is required", shortPhone: "Invalid phone number",
                  enqueue: "Automatically enqueue in today's chair queue", male: "Male" }
            ]
        }
        function test_textsAndFieldMessages(data) {
            setArabic(data.arabic)
            const dialog = open()
            compare(findChild(dialog, "registerButton").text, data.register)
            compare(findChild(dialog, "cancelButton").text, data.cancel)
            compare(findChild(dialog, "enqueueBox").text, data.enqueue)
            compare(findChild(dialog, "genderBox").model[0].label, data.male)
            // The first field has the focus; Enter in it submits.
            const name = findChild(dialog, "nameField")
            tryVerify(() => name.activeFocus)
            compare(name.errorText, "")
            keyClick(Qt.Key_Return)
            compare(name.errorText, data.name)
            compare(findChild(dialog, "phoneField").errorText, data.phone)
            name.text = "Huda"
            findChild(dialog, "phoneField").text = " 77123456 "
            mouseClick(findChild(dialog, "registerButton"))
            compare(name.errorText, "")
            compare(findChild(dialog, "phoneField").errorText, data.shortPhone)
            wait(50)
            compare(backend.count("POST", "/api/patients/"), 0)
            setArabic(true)
        }

        function test_phoneAndAgeTakeDigitsOnly() {
            const dialog = open()
            for (const name of ["phoneField", "ageField"]) {
                const field = findChild(dialog, name)
                field.forceActiveFocus()
                for (const key of ["7", "a", "-", "1", " "])
                    keyClick(key)
                compare(field.text, "71", name)
            }
            // A tap outside does not close the dialog; Escape does.
            mouseClick(root, 5, 5)
            wait(50)
            compare(Overlays.openCount, 1)
            keyClick(Qt.Key_Escape)
            tryCompare(Overlays, "openCount", 0)
        }

        function test_buttonsWhileRegistering() {
            backend.reply("POST", "/api/patients/", 400, JSON.stringify({ message: "الرقم مسجل مسبقاً" }), 300)
            setArabic(false)
            const dialog = open()
            findChild(dialog, "nameField").text = "Huda"
            findChild(dialog, "phoneField").text = "771234567"
            const register = findChild(dialog, "registerButton")
            mouseClick(register)
            verify(!register.enabled)
            verify(!findChild(dialog, "cancelButton").enabled)
            verify(findChild(dialog, "closeButton").enabled)
            mouseClick(register)
            tryVerify(() => register.enabled)
            verify(findChild(dialog, "cancelButton").enabled)
            // The English dialog shows the server's own text.
            compare(findChild(dialog, "errorBannerText").text, "الرقم مسجل مسبقاً")
            verify(findChild(dialog, "errorBanner").visible)
            compare(backend.count("POST", "/api/patients/"), 1)
            compare(Overlays.openCount, 1)
            setArabic(true)
        }

        // The buttons end where the fields end, in both directions and at
        // the smallest window (where the form scrolls beside its bar).
        function test_buttonsEndWhereTheFieldsEnd_data() {
            return [ { tag: "Arabic", arabic: true, width: 1366, height: 768 },
                     { tag: "English", arabic: false, width: 1366, height: 768 },
                     { tag: "Arabic, small", arabic: true, width: 1024, height: 640 },
                     { tag: "English, small", arabic: false, width: 1024, height: 640 } ]
        }
        function test_buttonsEndWhereTheFieldsEnd(data) {
            setArabic(data.arabic)
            root.width = data.width
            root.height = data.height
            const dialog = open()
            const name = findChild(dialog, "nameField")
            const fieldStart = name.mapToItem(root, 0, 0).x
            const register = findChild(dialog, "registerButton")
            const cancel = findChild(dialog, "cancelButton")
            // The row lays itself out again once the form's scroll bar shows.
            if (data.arabic) {
                tryVerify(() => register.mapToItem(root, 0, 0).x === name.mapToItem(root, 0, 0).x,
                          2000, "register at " + register.mapToItem(root, 0, 0).x + ", fields at " + fieldStart)
            } else {
                tryVerify(() => register.mapToItem(root, 0, 0).x + register.width
                                === name.mapToItem(root, 0, 0).x + name.width,
                          2000, "register ends at " + (register.mapToItem(root, 0, 0).x + register.width)
                                + ", fields at " + (fieldStart + name.width))
                verify(cancel.mapToItem(root, 0, 0).x >= fieldStart)
            }
            root.width = 1366
            root.height = 768
            setArabic(true)
        }

        function test_successClosesTellsTheOpenerAndOffersTheCockpit() {
            backend.reply("POST", "/api/patients/", 201, JSON.stringify({ id: 12, full_name: "سارة & علي" }))
            backend.reply("POST", "/api/appointments/", 201, JSON.stringify({ status: "success", data: { id: 40 } }))
            let created = 0
            ReceptionLaunchers.showQuickAddPatientDialog(() => ++created)
            tryVerify(() => shown() !== null)
            const dialog = shown()
            findChild(dialog, "nameField").text = "سارة"
            findChild(dialog, "phoneField").text = "771234567"
            mouseClick(findChild(dialog, "registerButton"))
            tryCompare(Overlays, "openCount", 0)
            tryVerify(() => created === 1)
            compare(SnackBar.text, "تم فتح الملف الطبي للمريض \"سارة & علي\" وإدراجه بطابور اليوم بنجاح!")
            compare(SnackBar.actionLabel, "مخطط الأسنان \u2066360°\u2069")
            SnackBar.triggerAction()
            compare(AppRouter.location,
                    "/cockpit?record_pk=40&patient_pk=12&name=%D8%B3%D8%A7%D8%B1%D8%A9%20%26%20%D8%B9%D9%84%D9%8A")
        }
    }

    TestCase {
        name: "TriageVitalsSheet"
        when: windowShown

        function cleanup() { closeAll(); setArabic(true) }

        function test_arabicInBothLanguagesAndFieldErrors_data() {
            return [ { tag: "Arabic", arabic: true }, { tag: "English", arabic: false } ]
        }
        function test_arabicInBothLanguagesAndFieldErrors(data) {
            setArabic(data.arabic)
            ReceptionLaunchers.showTriageVitalsSheet(31, "Huda")
            tryVerify(() => shown() !== null)
            const sheet = shown()
            compare(findChild(sheet, "sheetTitle").text, "المؤشرات الحيوية: Huda")
            compare(findChild(sheet, "saveButton").text, "حفظ في الملف الطبي")
            compare(findChild(sheet, "temperatureField").label, "الحرارة \u2066(°C)\u2069")
            tryVerify(() => findChild(sheet, "systolicField").activeFocus)
            findChild(sheet, "systolicField").text = "12O"
            findChild(sheet, "pulseField").text = ""
            mouseClick(findChild(sheet, "saveButton"))
            compare(findChild(sheet, "systolicField").errorText, "أدخل رقماً صحيحاً")
            compare(findChild(sheet, "pulseField").errorText, "أدخل رقماً صحيحاً")
            compare(findChild(sheet, "temperatureField").errorText, "")
            wait(50)
            compare(backend.count("POST", "/api/appointments/31/vitals/"), 0)
        }

        // The fields open with usual readings; each is selected when it takes
        // the focus (the sheet's opening, Tab, a click), so what is typed
        // replaces it and the request carries what was typed.
        function test_typingReplacesThePresetReadings() {
            backend.reply("POST", "/api/appointments/31/vitals/", 200, JSON.stringify({ status: "success" }))
            ReceptionLaunchers.showTriageVitalsSheet(31, "Huda")
            tryVerify(() => shown() !== null)
            const sheet = Settle.settled(this, shown())
            tryVerify(() => findChild(sheet, "systolicField").activeFocus)
            wait(0)
            keyClick(Qt.Key_1); keyClick(Qt.Key_3); keyClick(Qt.Key_5)
            keyClick(Qt.Key_Tab)
            verify(findChild(sheet, "diastolicField").activeFocus)
            wait(0)
            keyClick(Qt.Key_8); keyClick(Qt.Key_5)
            mouseClick(findChild(sheet, "glucoseField"))
            wait(0)
            keyClick(Qt.Key_9); keyClick(Qt.Key_5)
            mouseClick(findChild(sheet, "saveButton"))
            tryCompare(Overlays, "openCount", 0)
            const body = JSON.parse(backend.lastBody("/api/appointments/31/vitals/", "POST"))
            compare(body.systolic_bp, 135)
            compare(body.diastolic_bp, 85)
            compare(body.blood_glucose, 95)
            compare(body.pulse_rate, 75)
        }

        function test_saveIsDisabledUntilTheReplyThenCloses() {
            backend.reply("POST", "/api/appointments/31/vitals/", 200, JSON.stringify({ status: "success" }), 300)
            ReceptionLaunchers.showTriageVitalsSheet("31", "Huda")
            tryVerify(() => shown() !== null)
            const sheet = shown()
            findChild(sheet, "temperatureField").text = "37٫5"
            const save = findChild(sheet, "saveButton")
            mouseClick(save)
            verify(!save.enabled)
            mouseClick(save)
            tryCompare(Overlays, "openCount", 0)
            compare(backend.count("POST", "/api/appointments/31/vitals/"), 1)
            compare(JSON.parse(backend.lastBody("/api/appointments/31/vitals/")).temperature, 37.5)
            compare(SnackBar.text, "✅ تم حفظ المؤشرات الحيوية بنجاح في ملف المريض")
        }
    }

    // The walk-in's snack bar stays until it is tapped or swiped away: the
    // sheets opened meanwhile keep their send button wholly in sight above
    // it, at the smallest window and at a common laptop's.
    TestCase {
        name: "SheetsAboveTheSnackBar"
        when: windowShown

        function cleanup() {
            closeAll()
            root.width = 1366
            root.height = 768
        }

        function test_sendButtonInSight_data() {
            const sizes = [[1366, 768], [1024, 640]]
            const sheets = [
                { name: "triage", button: "saveButton", open: () => ReceptionLaunchers.showTriageVitalsSheet(31, "Huda") },
                { name: "pos", button: "collectBookingButton",
                  open: () => OperationsLaunchers.showPosBookingSheet({ id: "12", full_name: "Huda" }) }
            ]
            const rows = []
            for (const sheet of sheets)
                for (const size of sizes)
                    rows.push({ tag: sheet.name + " " + size[0] + "x" + size[1], width: size[0], height: size[1],
                                button: sheet.button, open: sheet.open })
            return rows
        }
        function test_sendButtonInSight(data) {
            root.width = data.width
            root.height = data.height
            const procedures = []
            for (let i = 1; i <= 6; ++i)
                procedures.push({ id: i, name_ar: "إجراء " + i, standard_fee_yer: 1000 * i })
            backend.reply("GET", "/api/catalog/doctors/", 200, JSON.stringify({ data: [{ id: 3, consultation_fee: 6000 }] }))
            backend.reply("GET", "/api/dental/catalog/procedures/", 200, JSON.stringify({ data: procedures }))
            SnackBar.showWithAction("تم فتح الملف الطبي للمريض \"Huda\" وإدراجه بطابور اليوم بنجاح!",
                                    SnackBar.successColour, "مخطط الأسنان 360°", () => {})
            tryCompare(snackBarHost, "opened", true)
            data.open()
            tryVerify(() => shown() !== null)
            const popup = host.openPopups[Object.keys(host.openPopups)[0]]
            tryCompare(popup, "opened", true)
            const button = findChild(popup.content, data.button)
            tryVerify(() => button.visible)
            waitForRendering(popup.content)
            const top = button.mapToItem(root, 0, 0).y
            const foot = button.mapToItem(root, 0, button.height).y
            verify(top >= popup.y, "the button's top " + top + " is above its sheet at " + popup.y)
            verify(foot <= popup.y + popup.height, "the button's foot " + foot + " is cut off by its sheet")
            verify(foot <= snackBarHost.y, "the button's foot " + foot + " is under the snack bar at " + snackBarHost.y)
        }
    }

    TestCase {
        name: "PatientQuickEditSheet"
        when: windowShown

        function cleanup() { closeAll(); setArabic(true) }

        function test_prefilledAndSavedTrimmed_data() {
            return [ { tag: "Arabic", arabic: true }, { tag: "English", arabic: false } ]
        }
        function test_prefilledAndSavedTrimmed(data) {
            setArabic(data.arabic)
            backend.reply("POST", "/api/patients/12/quick-update/", 200, JSON.stringify({ status: "pending" }), 200)
            ReceptionLaunchers.showPatientQuickEditSheet({ full_name: "Huda Ali", phone: "+967777", gender: "F" }, "12")
            tryVerify(() => shown() !== null)
            const sheet = shown()
            compare(findChild(sheet, "sheetTitle").text, "تعديل سريع لملف المريض")
            compare(findChild(sheet, "nameField").text, "Huda Ali")
            compare(findChild(sheet, "phoneField").label, "رقم الهاتف *")
            compare(findChild(sheet, "allergiesField").text, "")
            findChild(sheet, "nameField").text = "  Huda A. Saleh "
            const save = findChild(sheet, "saveButton")
            compare(save.text, "حفظ التعديلات")
            mouseClick(save)
            verify(!save.enabled)
            // A reply without "success" keeps the sheet open, usable again.
            tryVerify(() => save.enabled)
            compare(Overlays.openCount, 1)
            compare(backend.lastBody("/api/patients/12/quick-update/"),
                    JSON.stringify({ full_name: "Huda A. Saleh", phone: "+967777", allergies: "" }))
        }
    }

    TestCase {
        name: "InsuranceCheckDialog"
        when: windowShown

        function cleanup() { closeAll(); setArabic(true) }

        function test_loadingThenCover_data() {
            return [
                { tag: "cover", status: 200, reply: { status: "success", data: { company_name: "اليمنية", policy_number: "P-1",
                                                     coverage_percentage: 80, expiry_date: "2027-01-31" } },
                  share: "نسبة التحمل: \u206680%\u2069", error: "", arabic: true },
                { tag: "no cover, English", status: 200, reply: { status: "success", data: [] }, share: "", arabic: false,
                  error: "لا توجد تغطية تأمينية نشطة للمريض." },
                { tag: "failure with an empty message", status: 500, reply: { message: "" }, share: "", arabic: true,
                  error: "حدث خطأ أثناء معالجة الطلب." }
            ]
        }
        function test_loadingThenCover(data) {
            setArabic(data.arabic)
            backend.reply("GET", "/api/reception/insurance/verify/12/", data.status, JSON.stringify(data.reply), 200)
            ReceptionLaunchers.showInsuranceCheckDialog("12")
            tryVerify(() => shown() !== null)
            const dialog = shown()
            verify(findChild(dialog, "loadingRing").visible)
            compare(findChild(dialog, "closeButton").text, "إغلاق")
            tryVerify(() => !findChild(dialog, "loadingRing").visible)
            compare(findChild(dialog, "errorLine").visible, data.error.length > 0)
            compare(findChild(dialog, "errorLine").text, data.error)
            compare(findChild(dialog, "coverLines").visible, data.share.length > 0)
            if (data.share.length > 0) {
                compare(findChild(dialog, "shareLine").text, data.share)
                compare(findChild(dialog, "companyLine").text, "الشركة: اليمنية")
            }
            mouseClick(findChild(dialog, "closeButton"))
            tryCompare(Overlays, "openCount", 0)
        }
    }

    TestCase {
        name: "AppointmentFollowUpSheet"
        when: windowShown

        function cleanup() { closeAll(); setArabic(true) }

        function open() {
            ReceptionLaunchers.showAppointmentFollowUpSheet("2026-12-16", 31, "09:30", "Sara", "Huda")
            tryVerify(() => shown() !== null)
            return Settle.settled(this, shown())
        }

        function test_tabsAndLabels_data() {
            return [
                { tag: "Arabic", arabic: true, tabs: ["سجل المكالمة", "رسائل واتساب", "تأجيل الموعد"],
                  confirmed: "📞 تم الاتصال وتأكيد الحضور", reschedule: "تأكيد التأجيل وإشعار المريض", date: "تاريخ الموعد الجديد" },
                { tag: "English", arabic: false, tabs: ["Call Log", "WhatsApp", "Reschedule"],
                  confirmed: "Confirmed", reschedule: "Confirm Reschedule", date: "New Date" }
            ]
        }
        function test_tabsAndLabels(data) {
            setArabic(data.arabic)
            const sheet = open()
            compare(findChild(sheet, "tabs").currentIndex, 0)
            compare([findChild(sheet, "callTab").text, findChild(sheet, "whatsAppTab").text,
                     findChild(sheet, "rescheduleTab").text], data.tabs)
            compare(findChild(sheet, "confirmedRow").text, data.confirmed)
            compare(findChild(sheet, "rescheduleButton").text, data.reschedule)
            compare(findChild(sheet, "dateRow").text, data.date)
            compare(findChild(sheet, "reasonField").text, "تم التنسيق والتأجيل هاتفياً")
        }

        function test_actionsAreDisabledWhileSending() {
            backend.reply("POST", "/api/appointments/31/follow-up/", 500, "{}", 300)
            const sheet = open()
            const confirmed = findChild(sheet, "confirmedRow")
            mouseClick(confirmed)
            verify(!confirmed.enabled)
            verify(!findChild(sheet, "noAnswerRow").enabled)
            verify(!findChild(sheet, "rescheduleButton").enabled)
            mouseClick(findChild(sheet, "noAnswerRow"))
            tryVerify(() => confirmed.enabled)
            compare(backend.count("POST", "/api/appointments/31/follow-up/"), 1)
            compare(SnackBar.text, "Error: حدث خطأ أثناء معالجة الطلب.")
            compare(Overlays.openCount, 1)
        }

        function test_datePickerOffersTodayToSixtyDays() {
            const sheet = open()
            mouseClick(findChild(sheet, "rescheduleTab"))
            const controller = sheet.controller
            const picker = findChild(sheet, "datePicker")
            const before = controller.rescheduleDateText
            mouseClick(findChild(sheet, "dateRow"))
            tryVerify(() => picker.opened)
            const grid = findChild(picker.contentItem, "monthGrid")
            const today = findChild(grid, "day_" + controller.firstDayKey)
            verify(today !== null)
            const yesterdayKey = picker.keyOf(new Date().getFullYear(), new Date().getMonth(), new Date().getDate() - 1)
            const yesterday = findChild(grid, "day_" + yesterdayKey)
            if (yesterday)
                verify(!yesterday.available)
            verify(today.available)
            verify(!findChild(picker.contentItem, "previousMonth").enabled)
            // The last month offered ends on the last day.
            while (findChild(picker.contentItem, "nextMonth").enabled)
                mouseClick(findChild(picker.contentItem, "nextMonth"))
            const last = findChild(grid, "day_" + controller.lastDayKey)
            verify(last.available)
            const after = findChild(grid, "day_" + (controller.lastDayKey + 1))
            if (after)
                verify(!after.available)
            // The arrow keys move the chosen day, never past the last one.
            mouseClick(last)
            keyClick(Qt.Key_Up)
            verify(picker.selectedDay < controller.lastDayKey)
            keyClick(Qt.Key_Down)
            compare(picker.selectedDay, controller.lastDayKey)
            keyClick(Qt.Key_Down)
            compare(picker.selectedDay, controller.lastDayKey)
            // Cancelling keeps the date; a chosen day replaces it.
            mouseClick(findChild(picker.contentItem, "cancelDate"))
            tryVerify(() => !picker.visible)
            compare(controller.rescheduleDateText, before)
            mouseClick(findChild(sheet, "dateRow"))
            tryVerify(() => picker.opened)
            mouseClick(findChild(findChild(picker.contentItem, "monthGrid"), "day_" + controller.firstDayKey))
            mouseClick(findChild(picker.contentItem, "confirmDate"))
            tryVerify(() => !picker.visible)
            compare(controller.rescheduleDayKey, controller.firstDayKey)
        }

        function test_timePickerKeepsHoursFirstAndPads() {
            const sheet = open()
            mouseClick(findChild(sheet, "rescheduleTab"))
            const picker = findChild(sheet, "timePicker")
            mouseClick(findChild(sheet, "timeRow"))
            tryVerify(() => picker.opened)
            const hours = findChild(picker.contentItem, "hourWheel")
            const minutes = findChild(picker.contentItem, "minuteWheel")
            tryCompare(hours, "currentIndex", 16)
            // Hours stand before minutes in Arabic too.
            verify(hours.mapToItem(null, 0, 0).x < minutes.mapToItem(null, 0, 0).x)
            for (let i = 0; i < 7; ++i)
                keyClick(Qt.Key_Up)
            compare(hours.currentIndex, 9)
            minutes.currentIndex = 5
            mouseClick(findChild(picker.contentItem, "confirmTime"))
            tryVerify(() => !picker.visible)
            compare(sheet.controller.rescheduleHour, 9)
            // The language's form, in Western digits.
            compare(findChild(findChild(sheet, "timeRow"), "value").text, "9:05 ص")
            backend.reply("POST", "/api/appointments/31/follow-up/", 200, JSON.stringify({ status: "success" }))
            mouseClick(findChild(sheet, "rescheduleButton"))
            tryCompare(Overlays, "openCount", 0)
            compare(JSON.parse(backend.lastBody("/api/appointments/31/follow-up/")).new_time, "09:05")
            compare(SnackBar.text, "تم إكمال العملية بنجاح")
        }
    }
}
