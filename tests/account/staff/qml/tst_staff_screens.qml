import QtQuick
import QtQuick.Controls
import QtTest
import app

// What a user sees in the staff dialogs (add a dentist, hire a receptionist,
// the code blue call), on success and on failure, against the fake backend
// (AccountTestBackend). The UI is Arabic.
Item {
    id: root
    width: 1280
    height: 900

    Component { id: addDentistComponent; AddDentistDialog {} }
    Component { id: hireComponent; HireReceptionistDialog {} }
    Component { id: codeBlueComponent; CodeBlueDialog { location: "كرسي عيادة الأسنان" } }

    TestCase {
        name: "AddDentistDialog"
        when: windowShown

        function init() {
            AccountTestBackend.clear()
            SnackBar.dismiss()
        }

        function test_typedAmountThatIsNotANumberIsRefused() {
            const dialog = createTemporaryObject(addDentistComponent, root)
            findChild(dialog, "nameField").text = "Huda"
            findChild(dialog, "phoneField").text = "771234567"
            findChild(dialog, "feeField").text = "خمسة آلاف"
            dialog.submitAddDentist()
            compare(findChild(dialog, "feeField").errorText, "رقم غير صحيح")
            compare(findChild(dialog, "shareField").errorText, "")
            wait(100)
            compare(AccountTestBackend.count("/dental/ajax/quick-create-dentist/"), 0)
        }

        function test_createIsDisabledUntilTheReply() {
            AccountTestBackend.reply("POST", "/dental/ajax/quick-create-dentist/", 400, '{"message":"مكرر"}', 300)
            const dialog = createTemporaryObject(addDentistComponent, root)
            findChild(dialog, "nameField").text = "Huda"
            findChild(dialog, "phoneField").text = "+967 77-123-4567"
            findChild(dialog, "feeField").text = "٥٠٠٠"
            const create = findChild(dialog, "createButton")
            mouseClick(create)
            verify(!create.enabled)
            mouseClick(create)
            tryCompare(create, "enabled", true)
            compare(SnackBar.text, "مكرر")
            compare(AccountTestBackend.count("/dental/ajax/quick-create-dentist/"), 1)
            const body = JSON.parse(AccountTestBackend.lastBody("/dental/ajax/quick-create-dentist/"))
            compare(body.phone, "771234567")
            compare(body.consultation_fee, 5000)
            compare(body.specialization, "dentistry_orthodontics")
        }

        function test_passwordIsObscuredWithAToggle() {
            const dialog = createTemporaryObject(addDentistComponent, root)
            const password = findChild(dialog, "passwordField")
            waitForRendering(dialog)
            compare(password.echoMode, TextInput.Password)
            mouseClick(findChild(password, "showPassword"))
            compare(password.echoMode, TextInput.Normal)
        }
    }

    TestCase {
        name: "HireReceptionistDialog"
        when: windowShown

        function test_refusedReplyShowsTheErrorBox() {
            AccountTestBackend.clear()
            AccountTestBackend.reply("POST", "/api/doctor/receptionists/quick-create/", 200, '{"status":"fail"}', 200)
            const dialog = createTemporaryObject(hireComponent, root)
            findChild(dialog, "firstNameField").text = "Mona"
            findChild(dialog, "lastNameField").text = "Saleh"
            findChild(dialog, "phoneField").text = "771234567"
            findChild(dialog, "passwordField").text = "12345"
            dialog.submitHireReceptionist()
            compare(findChild(dialog, "passwordField").errorText, "6 خانات على الأقل")
            findChild(dialog, "passwordField").text = "123456"
            dialog.submitHireReceptionist()
            verify(!findChild(dialog, "hireButton").enabled)
            verify(!findChild(dialog, "cancelButton").enabled)
            tryCompare(findChild(dialog, "errorBox"), "visible", true)
            verify(findChild(dialog, "hireButton").enabled)
            compare(AccountTestBackend.count("/api/doctor/receptionists/quick-create/"), 1)
        }
    }

    TestCase {
        name: "CodeBlueDialog"
        when: windowShown

        function init() {
            AccountTestBackend.clear()
            SnackBar.dismiss()
        }

        function test_confirmIsDisabledFromTheFirstPressUntilTheReply() {
            AccountTestBackend.reply("POST", "/api/hospital/emergency/code-blue/", 200, "", 300)
            const dialog = createTemporaryObject(codeBlueComponent, root)
            verify(findChild(dialog, "codeBlueQuestion").text.endsWith("الموقع: كرسي عيادة الأسنان"))
            const confirm = findChild(dialog, "broadcastButton")
            mouseClick(confirm)
            verify(!confirm.enabled)
            mouseClick(confirm)
            tryCompare(SnackBar, "showing", true)
            compare(SnackBar.durationMs, 6000)
            compare(String(SnackBar.colour), "#f44336")
            compare(AccountTestBackend.count("/api/hospital/emergency/code-blue/"), 1)
        }

        function test_cancelSendsNothing() {
            const dialog = createTemporaryObject(codeBlueComponent, root)
            mouseClick(findChild(dialog, "cancelButton"))
            wait(100)
            compare(AccountTestBackend.count("/api/hospital/emergency/code-blue/"), 0)
            verify(!SnackBar.showing)
        }
    }
}
