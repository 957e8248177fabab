import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The clinical home of /home: the welcome banner, the day's key figures,
// today's chair queue with its status filter and row actions, the practice's
// registered patients, and the specialty hubs. Pulling the page down reloads
// the day and the patients. Every way out pushes its location, so going back
// returns here.
Page {
    id: screen
    objectName: "dentistHome"
    // The page's name for screen readers: the navigation's name of the home.
    title: AppLocale.isArabic ? "الرئيسية السريرية" : "Master Dashboard"
    Accessible.name: title

    // "all", "with_doctor", "waiting" or "completed"; lives with the screen.
    property string statusFilter: "all"
    readonly property string widthClass: width >= 1024 ? "wide" : width >= 650 ? "medium" : "narrow"
    // Cleared when the screen goes, so that a late answer shows nothing.
    property bool mounted: true
    Component.onDestruction: mounted = false

    // The chart and the plans, offered only to a role that may open them
    // (a receptionist's home lists the day without them).
    readonly property bool mayOpenChart: Navigation.mayOpen("/cockpit")
    readonly property bool mayOpenPlans: Navigation.mayOpen("/plans")
    readonly property bool mayOpenWorkspace: Navigation.mayOpen("/workspace/1")
    readonly property bool showsHubs: ["/cockpit", "/plans", "/lab-orders", "/wms", "/commissions", "/advanced-suite"]
                                      .some(route => Navigation.mayOpen(route))

    readonly property bool dayShown: DoctorTodayProvider.hasDay
    readonly property list<doctorDayAppointment> queueRows: dayShown ? DoctorTodayProvider.day.queueRows(statusFilter) : []

    background: Rectangle { color: AppTheme.pageBackground }

    function refresh() {
        DentistQueueActions.refreshDentistDashboard()
    }

    function registerPatient() {
        ReceptionLaunchers.showQuickAddPatientDialog(screen.refresh)
    }

    function enqueue(card, name) {
        DentistQueueActions.enqueueRegisteredPatient(name, card.phone, card.id).then(ok => {
            if (ok && screen.mounted === true)
                SnackBar.show("تم إدراج المريض \"" + name + "\" في طابور اليوم بنجاح", SnackBar.successColour, 4000)
        })
    }

    Flickable {
        id: page
        objectName: "homePage"
        KeepFocusInView { flickable: page }
        anchors.fill: parent
        contentWidth: width
        contentHeight: sections.implicitHeight + 48
        boundsBehavior: Flickable.DragOverBounds
        ScrollBar.vertical: ScrollBar {}

        // Pull to refresh: a drag released far enough past the top reloads
        // the day and the patients; the page does not wait for them.
        readonly property real pullDistance: 72
        onDragEnded: if (contentY < -pullDistance) screen.refresh()

        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            y: -page.contentY - height - 8
            visible: page.contentY < -8
            running: visible
            opacity: Math.min(1, -page.contentY / page.pullDistance)
        }

        ColumnLayout {
            id: sections
            x: 24
            y: 24
            width: page.width - 48
            spacing: 22

            HomeBanner {
                Layout.fillWidth: true
                wide: screen.widthClass === "wide"
                fullName: AuthNotifier.state.hasUser ? AuthNotifier.state.user.fullName : ""
                dentist: AuthNotifier.state.isDentist
                onRegisterPatient: screen.registerPatient()
            }

            // Key figures
            LinearProgressBar {
                objectName: "dayLoading"
                Layout.fillWidth: true
                visible: !screen.dayShown && DoctorTodayProvider.isLoading
            }
            HomeKeyFigures {
                objectName: "keyFigures"
                Layout.fillWidth: true
                visible: screen.dayShown
                widthClass: screen.widthClass
                kpis: screen.dayShown ? DoctorTodayProvider.day.kpis : null
            }
            AppCard {
                objectName: "dayError"
                Layout.fillWidth: true
                visible: !screen.dayShown && !DoctorTodayProvider.isLoading && DoctorTodayProvider.error !== ""
                RowLayout {
                    anchors.fill: parent
                    spacing: 12
                    AppText {
                        Layout.fillWidth: true
                        text: AppLocale.isArabic ? DoctorTodayProvider.error : DoctorTodayProvider.errorEnglish
                        color: AppTheme.error
                        textStyle: AppTheme.titleSmall
                    }
                    OutlineButton {
                        objectName: "retryButton"
                        text: AppLocale.isArabic ? "إعادة المحاولة" : "Retry"
                        onClicked: DoctorTodayProvider.invalidate()
                    }
                }
            }

            // Queue heading
            GridLayout {
                Layout.fillWidth: true
                columns: screen.widthClass === "narrow" ? 1 : 2
                columnSpacing: 16
                rowSpacing: 10
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    AppText {
                        Layout.fillWidth: true
                        text: AppLocale.isArabic ? "طابور كراسي الأسنان اليوم (مرضى العيادة)" : "Today's Dental Operatory Queue"
                        textStyle: AppTheme.headlineMedium
                    }
                    AppText {
                        Layout.fillWidth: true
                        text: AppLocale.isArabic ? "اختر المريض للبدء الفوري بغرفة التحكم ومخطط الأسنان " + UiHelpers.isolatedLtr("360°")
                                                 : "Select a patient to launch their real-time odontogram cockpit"
                        textStyle: AppTheme.bodySmall
                    }
                }
                Flow {
                    id: filters
                    objectName: "statusFilters"
                    // Beside the title the chips keep to one line; under it
                    // (narrow) they wrap.
                    readonly property real oneLineWidth: {
                        let total = 0
                        for (let i = 0; i < filterChips.count; ++i)
                            total += filterChips.itemAt(i) ? filterChips.itemAt(i).implicitWidth : 0
                        return total + Math.max(0, filterChips.count - 1) * spacing
                    }
                    Layout.fillWidth: screen.widthClass === "narrow"
                    Layout.preferredWidth: screen.widthClass === "narrow" ? 1 : oneLineWidth
                    spacing: 8
                    Repeater {
                        id: filterChips
                        model: [
                            { label: AppLocale.isArabic ? "الكل" : "All", value: "all" },
                            { label: AppLocale.isArabic ? "في الكرسي" : "In Chair", value: "with_doctor" },
                            { label: AppLocale.isArabic ? "بالانتظار" : "Waiting", value: "waiting" },
                            { label: AppLocale.isArabic ? "المكتملة" : "Done", value: "completed" }
                        ]
                        AppChip {
                            id: chip
                            objectName: "filter_" + modelData.value
                            checkable: false
                            checked: screen.statusFilter === modelData.value
                            text: modelData.label
                            contentItem: Text {
                                textFormat: Text.PlainText
                                text: chip.text
                                font.family: AppTheme.fontFamily
                                font.pointSize: AppTheme.pointSize(AppTheme.chipLabel.size)
                                font.weight: chip.checked ? Font.ExtraBold : Font.DemiBold
                                color: chip.checked ? AppTheme.primary : AppTheme.textColor
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                            }
                            onClicked: screen.statusFilter = modelData.value
                        }
                    }
                }
            }

            // Queue list
            LoadingSpinner {
                Layout.alignment: Qt.AlignHCenter
                visible: !screen.dayShown && DoctorTodayProvider.isLoading
            }
            // The rows and the cards below are rebuilt on every reload of the
            // day or the patients. They sit in positioners, not in layouts: a
            // layout nested in another keeps the items it measured until its
            // next polish, and a resize before that polish measured rows and
            // cards already deleted (a crash under load).
            Column {
                id: queueList
                objectName: "queueList"
                Layout.fillWidth: true
                visible: screen.dayShown && screen.queueRows.length > 0
                spacing: 10
                Repeater {
                    model: screen.queueRows
                    HomeQueueRow {
                        required property doctorDayAppointment modelData
                        width: queueList.width
                        appointment: modelData
                        narrow: screen.widthClass === "narrow"
                        busy: DentistQueueActions.busyAppointments.indexOf(modelData.appointmentId) >= 0
                        mayOpenChart: screen.mayOpenChart
                        mayOpenPlans: screen.mayOpenPlans
                        mayOpenWorkspace: screen.mayOpenWorkspace
                        onCallIn: DentistQueueActions.updateDoctorDayStatus(modelData.appointmentId, "with_doctor")
                        onComplete: DentistQueueActions.updateDoctorDayStatus(modelData.appointmentId, "completed")
                        onOpenCockpit: Navigation.push(HomeLinks.cockpitLocation(String(modelData.appointmentId),
                                                                                 modelData.patientId, modelData.patientName))
                        onOpenPlans: Navigation.push(HomeLinks.plansLocation(modelData.patientId, modelData.patientName))
                        onOpenWorkspace: Navigation.push("/workspace/" + modelData.appointmentId)
                        onOpenWhatsApp: HomeLinks.openWhatsAppReminder(modelData.patientName, modelData.patientPhone)
                    }
                }
            }
            AppCard {
                objectName: "emptyQueue"
                Layout.fillWidth: true
                visible: screen.dayShown && screen.queueRows.length === 0
                padding: 28
                ColumnLayout {
                    anchors.fill: parent
                    spacing: 8
                    MaterialIcon {
                        Layout.alignment: Qt.AlignHCenter
                        name: "event_available"
                        color: AppTheme.textFaint
                        size: 44
                    }
                    AppText {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: AppLocale.isArabic ? "لا يوجد مواعيد مجدولة لطابور اليوم" : "No scheduled queue for today"
                        textStyle: AppTheme.titleLarge
                    }
                    AppText {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: AppLocale.isArabic ? "يمكنك تسجيل مريض جديد أو اختيار أحد المرضى المسجلين أدناه للبدء فوراً"
                                                 : "Register a walk-in patient or choose from registered patients below"
                        textStyle: AppTheme.bodySmall
                    }
                    PrimaryButton {
                        id: walkInButton
                        objectName: "walkInButton"
                        Layout.alignment: Qt.AlignHCenter
                        Layout.topMargin: 6
                        text: AppLocale.isArabic ? "تسجيل مريض فوري جديد" : "Quick Add Walk-in Patient"
                        contentItem: HomeIconLabel { iconName: "person_add"; text: walkInButton.text; font: walkInButton.font }
                        onClicked: screen.registerPatient()
                    }
                }
            }

            // Registered patients
            ColumnLayout {
                objectName: "registeredPatients"
                Layout.fillWidth: true
                visible: HomePatientCards.total > 0
                spacing: 10
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10
                    AppText {
                        Layout.fillWidth: true
                        text: AppLocale.isArabic ? "المرضى المسجلون بالمركز (البدء الفوري):" : "Registered Practice Patients:"
                        textStyle: AppTheme.headlineSmall
                    }
                    HomeStatusChip {
                        objectName: "patientCount"
                        text: AppLocale.isArabic
                              ? UiHelpers.arabicCount(HomePatientCards.total, ["مريض واحد مسجل", "مريضان مسجلان",
                                                                               "مرضى مسجلين", "مريضاً مسجلاً", "مريض مسجل"])
                              : UiHelpers.englishCount(HomePatientCards.total, ["Patient", "Patients"])
                        tone: AppTheme.primary
                    }
                }
                Grid {
                    id: patientGrid
                    // Equal columns, each card centred in its row's height.
                    readonly property real cellWidth: (width - (columns - 1) * columnSpacing) / columns
                    Layout.fillWidth: true
                    columns: screen.widthClass === "wide" ? 2 : 1
                    columnSpacing: 12
                    rowSpacing: 10
                    verticalItemAlignment: Grid.AlignVCenter
                    Repeater {
                        model: HomePatientCards.cards
                        HomePatientCard {
                            required property registeredPatientCard modelData
                            width: patientGrid.cellWidth
                            patient: modelData
                            narrow: screen.widthClass === "narrow"
                            busy: DentistQueueActions.busyPatients.indexOf(modelData.id) >= 0
                            mayOpenChart: screen.mayOpenChart
                            onEnqueue: screen.enqueue(modelData, displayName)
                            onOpenCockpit: Navigation.push(HomeLinks.cockpitLocation(modelData.chartId, modelData.chartId, displayName))
                        }
                    }
                }
            }

            // Hubs
            RowLayout {
                Layout.fillWidth: true
                visible: screen.showsHubs
                spacing: 12
                AppText {
                    Layout.fillWidth: true
                    text: AppLocale.isArabic ? "غرف العمليات والخدمات السريرية المتخصصة" : "Clinical Specialty Suites & Hubs"
                    textStyle: AppTheme.headlineMedium
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "makerLine"
                    text: Brand.makerLine
                    color: AppTheme.textFaint
                    font.family: "monospace"
                    font.pointSize: AppTheme.pointSize(10.5)
                    horizontalAlignment: Text.AlignRight
                    elide: Text.ElideRight
                    Layout.maximumWidth: sections.width * 0.45
                }
            }
            GridLayout {
                objectName: "hubs"
                Layout.fillWidth: true
                visible: screen.showsHubs
                columns: screen.widthClass === "wide" ? 3 : screen.widthClass === "medium" ? 2 : 1
                columnSpacing: 12
                rowSpacing: 12
                Repeater {
                    model: [
                        { title: AppLocale.isArabic ? "مخطط الأسنان السريري " + UiHelpers.isolatedLtr("360°") : "Odontogram Studio 360°",
                          subtitle: AppLocale.isArabic ? "غرفة التحكم بمخطط FDI التفاعلي" : "FDI interactive tooth charting & engine",
                          icon: "health_and_safety", tone: AppTheme.primary, route: "/cockpit" },
                        { title: AppLocale.isArabic ? "الخطط العلاجية المتعددة" : "Phased Treatment Plans",
                          subtitle: AppLocale.isArabic ? "إدارة واعتماد الخطط والتوقيع الرقمي" : "Pricing tiers, phases & consent",
                          icon: "assignment", tone: String(Brand.accentColor), route: "/plans" },
                        { title: AppLocale.isArabic ? "أوامر معمل الأسنان والرقمي" : "Dental Lab Orders & SLA",
                          subtitle: AppLocale.isArabic ? "تتبع طلبيات التيجان والشيد و3D" : "CAD/CAM orders, shade & STL scans",
                          icon: "view_in_ar", tone: AppTheme.warning, route: "/lab-orders" },
                        { title: AppLocale.isArabic ? "مخازن الكراسي WMS" : "Chair-side WMS",
                          subtitle: AppLocale.isArabic ? "أوامر الصرف الفورية وضبط المواد" : "Instant chair stock & zero leakage",
                          icon: "warehouse", tone: AppTheme.accentTeal, route: "/wms" },
                        { title: AppLocale.isArabic ? "كشف حساب وعمولات الطبيب" : "Commissions Ledger",
                          subtitle: AppLocale.isArabic ? "محاكاة الخصومات وحصص المركز" : "Real-time profit sharing & payouts",
                          icon: "payments", tone: AppTheme.accentVioletLight, route: "/commissions" },
                        { title: AppLocale.isArabic ? "المجموعة الذكية والذكاء الاصطناعي" : "AI Radiology & 3D Suite",
                          subtitle: AppLocale.isArabic ? "تحليل CBCT، قياس استقرار ISQ" : "AI bone-loss scoring & Osstell ISQ",
                          icon: "auto_awesome", tone: AppTheme.accentOrange, route: "/advanced-suite" }
                    ]
                    HomeHubTile {
                        objectName: "hub_" + modelData.route.substring(1)
                        // Only the suites the signed-in role may open.
                        visible: Navigation.mayOpen(modelData.route)
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.preferredWidth: 1
                        title: modelData.title
                        subtitle: modelData.subtitle
                        iconName: modelData.icon
                        tone: modelData.tone
                        route: modelData.route
                        onClicked: Navigation.push(route)
                    }
                }
            }
        }
    }
}
