import QtQuick
import Ledra

// Adding, renaming and removing the work categories; "任务" is the default and stays.
NameListSheet {
    id: root

    property TaskSheetServices services

    objectName: "category-manage-sheet"
    sheetState: CategoryManageSheetState { services: root.services }
    title: "类目管理"
    line: "全部类目可改名删除 ·「任务」为默认兜底 · 跨端同步"
    keyPrefix: "cat"
    addHint: "新增类目（如：接待）"
    renameTitle: "重命名类目"
    renameHint: "新类目名（限 12 字）"
    showDots: true
    guardNote: "至少保留一个类目"
    guardKey: "cat-last-guard"
}
