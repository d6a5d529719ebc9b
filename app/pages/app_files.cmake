list(APPEND LEDRA_APP_QML
  pages/RootScene.qml
)
