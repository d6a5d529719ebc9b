#include "core/db/task_dao.h"

TaskDao::TaskDao(AppDatabase &db) : m_db(db) {}
