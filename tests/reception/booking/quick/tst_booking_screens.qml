import QtQuick
import QtQuick.Controls
import QtTest
import app
import "../../../support/settle.js" as Settle

// The booking pages as a patient meets them, against the fake backend: which
// time a confirmation books and where it leads, the free times' error and
// retry, the ticket's QR code, the directory's and the appointment list's
// links, and the payment form's channel switch.
Item {
    id: root
    width: 1366
    height: 768

    Component { id: bookScreen; BookAppointmentScreen { anchors.fill: parent } }
    Component { id: ticketScreen; AppointmentTicketScreen { anchors.fill: parent } }
    Component { id: directoryScreen; DentistDirectoryScreen { anchors.fill: parent } }
    Component { id: paymentScreen; AppointmentPaymentScreen { anchors.fill: parent } }
    Component { id: appointmentsScreen; MyAppointmentsScreen { anchors.fill: parent } }

    function tomorrow() {
        const day = new Date()
        day.setDate(day.getDate() + 1)
        return Qt.formatDate(day, "yyyy-MM-dd")
    }

    function lastArguments() {
        const pages = AppRouter.pages
        const entries = pages[pages.length - 1].entries
        return entries[entries.length - 1].arguments
    }

    TestCase {
        name: "BookingScreens"
        when: windowShown

        function init() { AppRouter.go("/home") }

        function cleanup() {
            root.width = 1366
            root.height = 768
            if (!AppLocale.isArabic)
                AppLocale.toggleLocale()
            backend.clear()
            while (SnackBar.showing)
                SnackBar.dismiss()
        }

        function openBooking(slotsStatus, slotsBody, delayMs) {
            backend.reply("GET", "/api/appointments/slots/7/" + tomorrow() + "/", slotsStatus, slotsBody, delayMs || 0)
            const screen = createTemporaryObject(bookScreen, root, { doctorId: 7, doctorName: "د. منى & علي" })
            waitForRendering(screen)
            return screen
        }

        function test_tappedTimeIsBookedAndLeadsToTheTicket() {
            backend.reply("POST", "/api/appointments/", 201, '{"data":{"id":"57"}}')
            const screen = openBooking(200, '{"status":"success","data":{"slots":["09:00","10:30"]}}')
            tryVerify(() => findChild(screen, "slot_10:30") !== null)
            verify(findChild(screen, "slot_09:00").checked)
            mouseClick(Settle.settled(this, findChild(screen, "slot_10:30")))
            verify(findChild(screen, "slot_10:30").checked)
            verify(!findChild(screen, "slot_09:00").checked)
            mouseClick(findChild(screen, "confirmButton"))
            tryCompare(AppRouter, "routeName", "appointment_confirmation")
            const ticket = lastArguments().ticket
            compare(ticket.id, 57)
            compare(ticket.time, "10:30")
            compare(ticket.doctorName, "د. منى & علي")
            compare(JSON.parse(backend.lastBody("/api/appointments/")).doctor_id, 7)
        }

        function test_enterInTheReasonBooksOnce() {
            backend.reply("POST", "/api/appointments/", 201, '{"data":{"id":58}}', 200)
            const screen = openBooking(200, '{"status":"success","data":{"slots":["09:00"]}}')
            const reason = findChild(screen, "reasonField")
            tryVerify(() => findChild(screen, "confirmButton").enabled)
            reason.forceActiveFocus()
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Return)
            verify(!findChild(screen, "confirmButton").enabled)
            tryCompare(AppRouter, "routeName", "appointment_confirmation")
            compare(backend.count("POST", "/api/appointments/"), 1)
        }

        // In a small window Tab from the reason lands on the confirm button
        // below the fold and shows it whole, in both languages.
        function test_tabToConfirmShowsIt_data() {
            return [ { tag: "Arabic", arabic: true }, { tag: "English", arabic: false } ]
        }
        function test_tabToConfirmShowsIt(data) {
            if (AppLocale.isArabic !== data.arabic)
                AppLocale.toggleLocale()
            // The screen's height in a 1024 x 640 window, under the shell's bar.
            root.width = 1024
            root.height = 480
            const screen = openBooking(200, '{"status":"success","data":{"slots":["09:00"]}}')
            const confirm = findChild(screen, "confirmButton")
            tryVerify(() => confirm.enabled)
            const reason = findChild(screen, "reasonField")
            reason.forceActiveFocus(Qt.MouseFocusReason)
            wait(0)
            verify(confirm.mapToItem(screen, 0, 0).y + confirm.height > screen.height, "the button starts below the fold")
            keyClick(Qt.Key_Tab)
            verify(confirm.activeFocus)
            const top = confirm.mapToItem(screen, 0, 0).y
            verify(top >= 0 && top + confirm.height <= screen.height, "the focused button is at " + top)
        }

        // The follow-up sheet's picker, offering today to today + 60; a new day
        // loads that day's times and keeps the tapped one only if offered.
        function test_pickingADayLoadsItsTimes() {
            const screen = openBooking(200, '{"status":"success","data":{"slots":["09:00","16:30"]}}')
            const controller = findChild(screen, "controller")
            tryVerify(() => findChild(screen, "slot_16:30") !== null)
            mouseClick(Settle.settled(this, findChild(screen, "slot_16:30")))
            const later = new Date()
            later.setDate(later.getDate() + 3)
            backend.reply("GET", "/api/appointments/slots/7/" + Qt.formatDate(later, "yyyy-MM-dd") + "/", 200,
                          '{"status":"success","data":{"slots":["10:00"]}}')
            mouseClick(findChild(screen, "dateTile"))
            const picker = findChild(screen, "datePicker")
            tryCompare(picker, "opened", true)
            compare(picker.firstDay, controller.firstDayKey)
            compare(picker.lastDay, controller.lastDayKey)
            for (let i = 0; i < 2; ++i)
                keyClick(AppLocale.isArabic ? Qt.Key_Left : Qt.Key_Right)
            keyClick(Qt.Key_Return)
            tryCompare(picker, "opened", false)
            compare(controller.dateText, Qt.formatDate(later, "yyyy-MM-dd"))
            tryVerify(() => findChild(screen, "slot_10:00") !== null)
            verify(!findChild(screen, "slot_10:00").checked)
            verify(findChild(screen, "slotsHint").visible)
            verify(!findChild(screen, "confirmButton").enabled)
        }

        function test_failedTimesShowAnErrorAndRetry() {
            const screen = openBooking(503, '{}', 150)
            verify(findChild(screen, "slotsLoading").visible)
            verify(!findChild(screen, "confirmButton").enabled)
            tryVerify(() => findChild(screen, "slotsError").visible)
            verify(findChild(screen, "slotsError").text.startsWith("خطأ في تحميل الفترات: "))
            verify(!findChild(screen, "confirmButton").enabled)
            backend.reply("GET", "/api/appointments/slots/7/" + tomorrow() + "/", 200,
                          '{"status":"success","data":{"slots":["16:00"]}}')
            mouseClick(findChild(screen, "retrySlots"))
            tryVerify(() => findChild(screen, "slot_16:00") !== null)
            verify(findChild(screen, "confirmButton").enabled)
        }

        function test_ticketDrawsTheQrCodeOnlyWithANumber() {
            AppRouter.go("/appointment-confirmation")
            const ticket = lastArguments().ticket
            const numbered = createTemporaryObject(ticketScreen, root, { ticket: ticket })
            const code = findChild(numbered, "qrCode")
            tryCompare(code, "status", Image.Ready)
            verify(code.visible)
            compare(findChild(numbered, "bookingNumber").text, "#101")
            numbered.destroy()
            ticket.id = 0
            const unnumbered = createTemporaryObject(ticketScreen, root, { ticket: ticket })
            waitForRendering(unnumbered)
            verify(!findChild(unnumbered, "qrCode").visible)
            compare(findChild(unnumbered, "bookingNumber").text, "#—")
        }

        function test_directoryLinks() {
            backend.reply("GET", "/api/catalog/doctors/", 200,
                          '{"status":"success","data":[{"id":7,"full_name":"د. منى & علي","specialization":"implantology"},{"full_name":"Dr. Anon"}]}')
            const screen = createTemporaryObject(directoryScreen, root)
            tryVerify(() => findChild(screen, "doctorList").count === 2)
            mouseClick(findChild(screen, "chip_endodontics"))
            tryVerify(() => findChild(screen, "noDoctors").visible)
            mouseClick(findChild(screen, "chip_all"))
            tryVerify(() => findChild(screen, "doctorList").count === 2)
            const list = findChild(screen, "doctorList")
            const first = list.itemAtIndex(0)
            mouseClick(findChild(first, "bookButton"))
            compare(AppRouter.routeName, "book_appointment")
            compare(lastArguments().doctorName, "د. منى & علي")
            verify(!findChild(list.itemAtIndex(1), "bookButton").parent.visible)
        }

        function test_paymentHidesTheTransferFieldsForTheDesk() {
            backend.reply("POST", "/api/appointments/57/submit-payment/", 200, '{"status":"success"}')
            const screen = createTemporaryObject(paymentScreen, root, { appointmentId: 57 })
            const controller = findChild(screen, "controller")
            const transfer = findChild(screen, "transferField")
            tryVerify(() => transfer.visible)
            transfer.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(backend.count("POST", "/api/appointments/57/submit-payment/"), 0)
            compare(SnackBar.text, "يرجى إدخال رقم الحوالة أو الإشعار البنكي")
            controller.paymentChannel = "cash_desk"
            verify(!transfer.visible)
            mouseClick(findChild(screen, "submitButton"))
            tryCompare(SnackBar, "text", "تم إرسال إشعار السداد بنجاح للمستشفى للتدقيق والتأكيد")
            compare(backend.count("POST", "/api/appointments/57/submit-payment/"), 1)
        }

        // The receipt's dialog is titled with the field's name, opens in the
        // user's pictures folder and is laid out as the form is (Arabic in
        // both languages); the window's own dialog is mirrored, and Escape
        // on it gives the keyboard back to the field's button with its ring.
        function test_receiptDialogTitleFolderDirectionAndFocus_data() {
            return [ { tag: "Arabic", arabic: true }, { tag: "English", arabic: false } ]
        }
        function test_receiptDialogTitleFolderDirectionAndFocus(data) {
            if (AppLocale.isArabic !== data.arabic)
                AppLocale.toggleLocale()
            const screen = createTemporaryObject(paymentScreen, root, { appointmentId: 57 })
            const button = findChild(screen, "receiptButton")
            tryVerify(() => button.visible)
            const before = picker.count
            mouseClick(button)
            tryCompare(picker, "count", before + 1)
            compare(picker.title, "إرفاق صورة سند التحويل")
            compare(picker.folder, picker.picturesFolder)
            verify(picker.rightToLeft)

            picker.real = true
            button.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            tryCompare(picker, "count", before + 2)
            tryVerify(() => root.Window.activeFocusItem !== null && !button.activeFocus)
            const inDialog = root.Window.activeFocusItem
            verify(inDialog.LayoutMirroring.enabled)
            keyClick(Qt.Key_Escape)
            picker.real = false
            tryVerify(() => button.activeFocus)
            verify(button.visualFocus)
            if (!AppLocale.isArabic)
                AppLocale.toggleLocale()
        }

        function test_appointmentCardLinks() {
            backend.reply("GET", "/api/patient/my-health-record/", 200,
                          '{"status":"success","data":{"appointments":[{"id":57},{"doctor_name":"د. خالد"}]}}')
            const screen = createTemporaryObject(appointmentsScreen, root)
            const list = findChild(screen, "appointmentList")
            tryVerify(() => list.count === 2)
            mouseClick(findChild(list.itemAtIndex(0), "payButton"))
            compare(AppRouter.location, "/payment/57")
            mouseClick(findChild(list.itemAtIndex(0), "roomButton"))
            compare(AppRouter.location, "/telemedicine/57")
            verify(!findChild(list.itemAtIndex(1), "payButton").visible)
            verify(!findChild(list.itemAtIndex(1), "roomButton").visible)
        }
    }
}
