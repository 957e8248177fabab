import QtQuick
import fakes

// A front desk notifier that records every call in place of making it. Its
// state is the real state type, built by `fixtures.state`. With
// `holdRefresh` set, reloads stay running until `releaseRefreshes()`.
FrontDeskNotifierBase {
    id: fake
    state: fixtures.state({})
    busyAppointments: []
    property var calls: []
    property bool holdRefresh: false
    property var pending: []

    function record(name, args) { calls = calls.concat([{ name: name, args: args }]) }
    function count(name) { return calls.filter(c => c.name === name).length }
    function last(name) {
        const found = calls.filter(c => c.name === name)
        return found.length ? found[found.length - 1].args : undefined
    }
    function done() { return Promise.resolve(true) }
    function releaseRefreshes() {
        const waiting = pending
        pending = []
        waiting.forEach(resolve => resolve())
    }

    function initFrontDesk() { record("initFrontDesk", []); return done() }
    function refreshFrontDesk() {
        record("refreshFrontDesk", [])
        if (!holdRefresh)
            return done()
        return new Promise(resolve => { fake.pending = fake.pending.concat([resolve]) })
    }
    function selectDoctorFilter(id) { record("selectDoctorFilter", [id]); return done() }
    function searchPatients(text) { record("searchPatients", [text]); return done() }
    function setAppointmentStatus(id, status) { record("setAppointmentStatus", [id, status]); return done() }
    function checkInAppointment(id) { record("checkInAppointment", [id]); return done() }
    function fastCheckInAndCollect(id) { record("fastCheckInAndCollect", [id]); return done() }
    function vipFastTrack(id) { record("vipFastTrack", [id]); return done() }
}
