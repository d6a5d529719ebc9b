#include "core/attachments/attachment_draft.h"

#include "core/attachments/attachment_store.h"
#include "core/files/file_names.h"
#include "core/platform/json_text.h"
#include "core/platform/ordered_json.h"

StoreAttachmentBytes defaultAttachmentStore()
{
    return
        [](const QByteArray &bytes, const QString &name) { return storeAttachmentBytes(bytes, name, systemClock()); };
}

AttachmentDraft importAttachmentBytes(const QByteArray &bytes, const QString &name, std::optional<qint64> taskId,
                                      std::optional<qint64> moduleItemId, const QStringList &tags,
                                      const StoreAttachmentBytes &storeBytes)
{
    const QString path = storeBytes(bytes, name);
    OrderedJson tagArray = OrderedJson::array();
    for (const QString &tag : tags)
        tagArray.push_back(JsonText::string(tag));
    AttachmentDraft draft;
    draft.name = name;
    draft.path = path;
    draft.taskId = taskId;
    draft.moduleItemId = moduleItemId;
    draft.tags = JsonText::dump(tagArray);
    draft.isImage = isImageName(name);
    return draft;
}
