import QtQuick
import Ledra

// The question before signing out; the caller signs out only on answered(true).
AppConfirmDialog {
    objectName: "logout-confirm-dialog"
    title: "退出登录"
    text: "确定退出当前账号？本地缓存将保留，可直接重新登录"
    cancelText: "取消"
    okText: "退出"
    cancelKey: "logout-confirm-cancel"
    okKey: "logout-confirm-ok"
}
