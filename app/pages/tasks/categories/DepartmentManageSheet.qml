import QtQuick
import Ledra

// Adding, renaming and removing the departments; the list may become empty.
NameListSheet {
    id: root

    property TaskSheetServices services

    objectName: "department-manage-sheet"
    sheetState: DepartmentManageSheetState { services: root.services }
    title: "科室管理"
    line: "按科室分看任务（身兼数职） · 全部可删改 · 跨端同步"
    keyPrefix: "dept"
    addHint: "新增科室（如：党政办）"
    renameTitle: "重命名科室"
    renameHint: "新科室名（限 12 字）"
    emptyNote: "尚未创建科室 · 在下方输入新增（如：党政办）"
    emptyKey: "dept-empty-hint"
}
