pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The one form that creates or edits a task, as a sheet over the window: the minimal
// quick-entry form or the full form, on TaskEditSheetState. Every way of closing other than
// a completed save goes through the unsaved-form guard. Emits closed() when it is gone.
Item {
    id: root

    objectName: "task-edit-sheet"
    property TaskSheetServices services
    property double taskId: 0
    property string initialCategory
    property bool minimal: false
    readonly property alias form: form

    signal closed()
    // The document extraction entry of the minimal form was tapped.
    signal docExtractRequested()

    function requestClose() { guard.guardedClose(form.isDirty()); }
    function finishClose() {
        form.close();
        root.visible = false;
        root.closed();
    }

    anchors.fill: parent
    z: 900

    TaskEditSheetState {
        id: form
        services: root.services
        taskId: root.taskId
        initialCategory: root.initialCategory
        minimalRequested: root.minimal
        onSaved: { root.visible = false; root.closed(); }
        onSubtaskInputOpened: focusSubtask.start()
    }

    Component.onCompleted: {
        form.open();
        // From now on the more panel animates; the form's opening itself does not.
        moreHolder.animated = true;
        if (form.minimal)
            focusTitle.start();
    }

    // The inputs take the focus once they are laid out.
    Timer { id: focusTitle; interval: 0; onTriggered: titleField.takeFocus() }
    Timer { id: focusSubtask; interval: 0; onTriggered: if (ckInput.visible) ckInput.takeFocus() }


    Rectangle {
        anchors.fill: parent
        color: Theme.withOpacity("black", 0.35)
        MouseArea { anchors.fill: parent; onClicked: root.requestClose() }
    }

    GlassContainer {
        id: panel
        objectName: "task-edit-panel"
        level: GlassLevel.G3
        radius: 24
        width: Math.min(560, root.width)
        height: Math.min(fields.implicitHeight + 36 + 44 + 12, root.height - 24)
        x: (root.width - width) / 2
        y: root.height - height

        MouseArea { anchors.fill: parent }

        Flickable {
            id: scroller
            objectName: "task-edit-scroll"
            anchors.fill: parent
            anchors.margins: 18
            anchors.bottomMargin: 18 + 44 + 12
            contentHeight: fields.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            // Scrolls just enough to show the item whole, with a little room around it.
            function reveal(item: Item) {
                const box = item.mapToItem(contentItem, 0, 0, item.width, item.height);
                if (box.y + box.height + 8 > contentY + height)
                    contentY = Math.min(Math.max(0, contentHeight - height), box.y + box.height + 8 - height);
                else if (box.y - 8 < contentY)
                    contentY = Math.max(0, box.y - 8);
            }
            // The sub-task input stays in sight while it is typed in: when it opens and as each
            // Enter puts a sub-task in the list above it.
            function keepSubtaskInputInView() {
                if (ckInput.editing)
                    reveal(ckInput);
            }
            onContentHeightChanged: keepSubtaskInputInView()

            Column {
                id: fields
                width: scroller.width
                spacing: 12

                // Header row.
                Item {
                    width: parent.width
                    height: 30
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 10
                        Text {
                            objectName: "task-edit-heading"
                            textFormat: Text.PlainText
                            text: form.headerTitle
                            color: Theme.palette.ink
                            font: Theme.textFont(17, 800)
                        }
                        Rectangle {
                            objectName: "task-edit-cat-tag"
                            visible: form.minimal
                            anchors.verticalCenter: parent.verticalCenter
                            height: 24; radius: 12
                            width: tagRow.implicitWidth + 16
                            color: Theme.palette.controlFill
                            Row {
                                id: tagRow
                                anchors.centerIn: parent
                                spacing: 4
                                Rectangle { anchors.verticalCenter: parent.verticalCenter; width: 7; height: 7; radius: 3.5; color: Theme.category(form.category).color }
                                Text { textFormat: Text.PlainText; text: form.category; color: Theme.palette.inkSecondary; font: Theme.textFont(11.5, 600) }
                                AppIcon { name: "arrow_drop_down"; size: 14; color: Theme.palette.inkTertiary }
                            }
                            TapArea { anchors.fill: parent; onClicked: if (!form.moreOpen) form.moreOpen = true }
                        }
                    }
                    AppIcon {
                        objectName: "task-edit-close"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        name: "close"
                        size: 20
                        color: Theme.palette.inkSecondary
                        TapArea { anchors.fill: parent; anchors.margins: -8; onClicked: root.requestClose() }
                    }
                }

                // Minimal form: the large title line.
                FormTextField {
                    id: titleField
                    objectName: "task-edit-title-field"
                    visible: form.minimal
                    width: parent.width
                    hint: "准备做什么？"
                    fontSize: 18
                    fontWeight: 600
                    color: "transparent"
                    border.width: 0
                    text: form.name
                    onEdited: function(value) { form.name = value; }
                    onAccepted: form.save()
                }

                // Full form: the name.
                Column {
                    visible: !form.minimal
                    width: parent.width
                    spacing: 6
                    SheetCaption { text: "任务名称" }
                    FormTextField {
                        objectName: "task-edit-name-field"
                        width: parent.width
                        hint: "如：撰写 9 月工作周报"
                        text: form.name
                        onEdited: function(value) { form.name = value; }
                        // Enter is the keyboard's done action here: it ends the typing, never saves.
                        onAccepted: input.focus = false
                    }
                }

                // Minimal form: description, date chips and the more toggle.
                TaskEditRemark {
                    visible: form.minimal
                    width: parent.width
                    form: form
                }

                Flow {
                    objectName: "task-edit-date-chips"
                    visible: form.minimal
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: form.dateChips
                        ChoiceChip {
                            id: dateChip
                            required property var modelData
                            required property int index
                            objectName: "task-edit-date-chip-" + index
                            label: modelData.label
                            sub: modelData.sub
                            on: modelData.on
                            trailingIcon: index === 3 ? "arrow_drop_down" : ""
                            onTapped: dateChip.index < 3 ? form.tapQuickDate(dateChip.index) : root.pickDeadline()
                        }
                    }
                    ChoiceChip {
                        objectName: "task-edit-repeat-chip-mini"
                        label: form.repeatChipText
                        on: form.repeatRule.length > 0
                        onTapped: repeatSheet.visible = true
                    }
                }

                Item {
                    objectName: "task-edit-more-toggle"
                    visible: form.minimal
                    width: parent.width
                    height: 26
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        Text { textFormat: Text.PlainText; text: form.moreOpen ? "收起" : "展开更多"; color: Theme.palette.primary; font: Theme.textFont(12.5, 700) }
                        Text { text: "类目 / 办理时限 / 科室 / 子任务 / 附件"; color: Theme.palette.inkTertiary; font: Theme.textFont(11.5, 500); elide: Text.ElideRight }
                        AppIcon { name: form.moreOpen ? "expand_less" : "expand_more"; size: 16; color: Theme.palette.inkTertiary }
                    }
                    TapArea { anchors.fill: parent; onClicked: form.moreOpen = !form.moreOpen }
                }

                // Everything else: the more panel of the minimal form, always in the full form.
                // In the minimal form it opens and closes by animating its height over 250 ms;
                // the fields stay drawn while it closes.
                Item {
                    id: moreHolder
                    objectName: "task-edit-more-holder"
                    width: parent.width
                    height: form.moreOpen ? morePanel.implicitHeight : 0
                    visible: height > 0
                    clip: true
                    property bool animated: false
                    readonly property int animationMillis: 250
                    Behavior on height {
                        enabled: form.minimal && moreHolder.animated
                        NumberAnimation {
                            duration: moreHolder.animationMillis
                            easing.type: Easing.BezierSpline
                            easing.bezierCurve: Theme.motionCurve
                        }
                    }

                Column {
                    id: morePanel
                    objectName: "task-edit-more-panel"
                    visible: form.moreOpen || moreHolder.height > 0
                    width: parent.width
                    spacing: 14

                    SheetLineAction {
                        objectName: "task-edit-doc-extract"
                        visible: form.minimal
                        icon: "description"
                        text: "从文档提取任务（txt / Word / PDF）"
                        onTapped: {
                            root.docExtractRequested();
                            ReportScreens.startDocTaskExtract(root);
                        }
                    }

                    Column {
                        width: parent.width
                        spacing: 6
                        SheetCaption { text: "办理时限（默认 48 小时）" }
                        Row {
                            width: parent.width
                            spacing: 8
                            Rectangle {
                                objectName: "task-edit-deadline"
                                width: parent.width - repeatChip.width - 8
                                height: 36; radius: 10
                                color: Theme.palette.controlFill
                                border.width: 1; border.color: Theme.palette.hairline
                                Row {
                                    anchors.verticalCenter: parent.verticalCenter
                                    x: 10
                                    spacing: 6
                                    AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "event"; size: 16; color: Theme.palette.primary }
                                    Text { objectName: "task-edit-deadline-text"; textFormat: Text.PlainText; text: form.deadlineText; color: Theme.palette.ink; font: Theme.textFont(13.5, 600) }
                                }
                                TapArea { anchors.fill: parent; onClicked: root.pickDeadline() }
                            }
                            ChoiceChip {
                                id: repeatChip
                                objectName: "task-edit-repeat-chip"
                                anchors.verticalCenter: parent.verticalCenter
                                label: form.repeatChipText
                                on: form.repeatRule.length > 0
                                onTapped: repeatSheet.visible = true
                            }
                        }
                    }

                    Row {
                        spacing: 5
                        AppIcon { name: "schedule"; size: 14; color: Theme.palette.inkTertiary }
                        Text { objectName: "task-edit-registered"; textFormat: Text.PlainText; text: form.registeredLine; color: Theme.palette.inkTertiary; font: Theme.textFont(11.5, 500) }
                    }

                    Column {
                        width: parent.width
                        spacing: 8
                        SheetCaption {
                            text: "类目"; link: "管理"; linkKey: "task-edit-manage-categories"
                            onLinkTapped: categorySheet.visible = true
                        }
                        Flow {
                            width: parent.width
                            spacing: 7
                            Repeater {
                                model: form.categoryChips
                                ChoiceChip {
                                    id: catChip
                                    required property string modelData
                                    objectName: "task-edit-cat-chip-" + modelData
                                    label: modelData
                                    showDot: true
                                    dot: Theme.category(modelData).color
                                    on: catChip.modelData === form.category
                                    onTapped: form.selectCategory(catChip.modelData)
                                }
                            }
                        }
                    }

                    // One input per field of the category. The rows follow the form in place,
                    // so an input stays as it is (focus, caret, composition) while it is typed in.
                    Column {
                        visible: form.fieldRows.count > 0
                        width: parent.width
                        spacing: 6
                        SheetCaption { objectName: "task-edit-fields-caption"; text: form.fieldsCaption }
                        Repeater {
                            model: form.fieldRows
                            Row {
                                id: fieldRow
                                required property string label
                                required property string hint
                                required property bool numeric
                                required property string value
                                width: morePanel.width
                                spacing: 8
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 64
                                    textFormat: Text.PlainText
                                    text: fieldRow.label
                                    color: Theme.palette.inkSecondary
                                    font: Theme.textFont(12.5, 600)
                                }
                                FormTextField {
                                    objectName: "task-edit-field-" + fieldRow.label
                                    width: parent.width - 72
                                    hint: fieldRow.hint
                                    numeric: fieldRow.numeric
                                    text: fieldRow.value
                                    onEdited: function(value) { form.setFieldValue(fieldRow.label, value); }
                                }
                            }
                        }
                    }

                    Column {
                        width: parent.width
                        spacing: 8
                        SheetCaption {
                            text: "科室"; link: "管理"; linkKey: "task-edit-manage-departments"
                            onLinkTapped: departmentSheet.visible = true
                        }
                        // One row that scrolls sideways.
                        Flickable {
                            objectName: "task-edit-dept-row"
                            visible: form.departmentChips.length > 0
                            width: parent.width
                            height: deptRow.implicitHeight
                            contentWidth: deptRow.implicitWidth
                            flickableDirection: Flickable.HorizontalFlick
                            boundsBehavior: Flickable.StopAtBounds
                            clip: true
                            Row {
                                id: deptRow
                                spacing: 7
                            Repeater {
                                model: form.departmentChips
                                ChoiceChip {
                                    id: deptChip
                                    required property string modelData
                                    objectName: "task-edit-dept-chip-" + modelData
                                    label: modelData
                                    on: deptChip.modelData === form.department
                                    onTapped: form.selectDepartment(deptChip.modelData)
                                }
                            }
                            }
                        }
                        Text {
                            visible: form.departmentsEmpty
                            text: "暂无科室 · 点右上「管理」创建（如：党政办）"
                            color: Theme.palette.inkTertiary
                            font: Theme.textFont(11.5, 500)
                        }
                    }

                    TaskEditOutdoorSection { form: form; width: parent.width }

                    TaskEditRemark {
                        visible: !form.minimal
                        width: parent.width
                        form: form
                    }

                    TaskEditUnitsSection { form: form; width: parent.width }

                    Column {
                        width: parent.width
                        spacing: 8
                        Item {
                            width: parent.width
                            height: 26
                            SheetLineAction {
                                objectName: "task-edit-subtask-toggle"
                                icon: form.ckQuickOpen ? "remove_circle_outline" : "add_circle_outline"
                                text: form.ckQuickOpen ? "子任务" : "＋ 子任务"
                                highlighted: form.ckQuickOpen
                                onTapped: form.toggleCkQuick()
                            }
                            SheetLineAction {
                                objectName: "task-edit-attach"
                                anchors.right: parent.right
                                icon: "add"
                                text: "＋ 附件"
                                highlighted: form.dropHover
                                onTapped: form.pickPendingFile()
                            }
                        }
                        Repeater {
                            model: form.checklistLines
                            Item {
                                id: ckLine
                                required property string modelData
                                required property int index
                                width: morePanel.width
                                height: 24
                                Row {
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 6
                                    Rectangle { anchors.verticalCenter: parent.verticalCenter; width: 12; height: 12; radius: 6; color: "transparent"; border.width: 1.2; border.color: Theme.palette.inkTertiary }
                                    Text { width: morePanel.width - 50; textFormat: Text.PlainText; text: ckLine.modelData; elide: Text.ElideRight; color: Theme.palette.ink; font: Theme.textFont(12.5, 500) }
                                }
                                AppIcon {
                                    anchors.right: parent.right
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "close"; size: 15; color: Theme.palette.inkTertiary
                                    TapArea { anchors.fill: parent; anchors.margins: -6; onClicked: form.removeChecklistItem(ckLine.index) }
                                }
                            }
                        }
                        Row {
                            visible: form.ckQuickOpen
                            width: parent.width
                            spacing: 8
                            onYChanged: scroller.keepSubtaskInputInView()
                            FormTextField {
                                id: ckInput
                                onEditingChanged: scroller.keepSubtaskInputInView()
                                objectName: "task-edit-subtask-field"
                                width: parent.width - 42
                                hint: "添加子任务，回车或点＋入列"
                                onAccepted: if (form.addChecklistItem(text)) clear()
                            }
                            AppIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "add_circle"; size: 26; color: Theme.palette.primary
                                TapArea { anchors.fill: parent; onClicked: if (form.addChecklistItem(ckInput.text)) ckInput.clear() }
                            }
                        }
                        TaskEditHeldFiles { form: form; width: parent.width }
                    }
                }
                }

                // Minimal form, panel closed: the held-files line.
                Item {
                    objectName: "task-edit-pending-line"
                    visible: form.minimal && !form.moreOpen && form.heldFileCount > 0
                    width: parent.width
                    height: 26
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 6
                        AppIcon { name: "attach_file"; size: 15; color: Theme.palette.primary }
                        Text { textFormat: Text.PlainText; text: "已暂存 " + form.heldFileCount + " 个待挂附件 · 登记时一并入库"; color: Theme.palette.inkSecondary; font: Theme.textFont(12, 500) }
                    }
                    Text { anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; text: "展开"; color: Theme.palette.primary; font: Theme.textFont(12, 700) }
                    TapArea { anchors.fill: parent; onClicked: form.moreOpen = true }
                }
            }
        }

        // Pinned under the scrolling fields: however long the form grows (sub-tasks, files),
        // the save button stays in sight.
        Rectangle {
            objectName: "task-edit-save"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 18
            height: 44
            radius: 22
            opacity: form.saving ? 0.7 : 1
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Theme.palette.accentGradientStart }
                GradientStop { position: 1; color: Theme.palette.accentGradientEnd }
            }
            Text {
                objectName: "task-edit-save-label"
                anchors.centerIn: parent
                visible: !form.saving
                textFormat: Text.PlainText
                text: form.saveLabel
                color: "white"
                font: Theme.textFont(15, 700)
            }
            ShareSpinner {
                objectName: "task-edit-save-busy"
                anchors.centerIn: parent
                visible: form.saving
                size: 18
                tone: "white"
            }
            TapArea { anchors.fill: parent; enabled: !form.saving; onClicked: form.save() }
        }
    }

    function pickDeadline() {
        picker.model.now = form.now;
        picker.show(form.deadline, form.deadlineTimed, 0);
    }

    TaskRepeatSheet {
        id: repeatSheet
        form: form
    }

    CategoryManageSheet {
        id: categorySheet
        visible: false
        services: root.services
        onClosed: { categorySheet.visible = false; form.categoriesManaged(); }
    }

    DepartmentManageSheet {
        id: departmentSheet
        visible: false
        services: root.services
        onClosed: { departmentSheet.visible = false; form.departmentsManaged(); }
    }

    CalendarCardPicker {
        id: picker
        onPicked: function(dateTime, timed) { form.applyPickedDeadline(dateTime); }
    }

    UnsavedFormGuard {
        id: guard
        z: 1200
        onCloseApproved: root.finishClose()
    }
}
