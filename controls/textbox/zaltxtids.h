#pragma once

#include <QUuid>

// The identity of the number entry text box, fixed once; every host that binds it uses these.
namespace zaltxt::ids {

inline constexpr char ProgId[] = "ZALTextBox05.ZALTXT";
inline constexpr char ClassName[] = "ZALTXT";
inline constexpr char LibraryName[] = "ZALTextBox05";

inline const QUuid LibraryId{"{4ba6ea82-602a-447d-9e4c-5ed1f338d9fe}"};
inline const QUuid ClassId{"{6c266c23-556f-4af0-bdbd-0c57d7ffcf4d}"};
inline const QUuid DispatchId{"{c51a775d-0dba-43fb-b765-e7db1ad9a376}"};       // _ZALTXT
inline const QUuid EventId{"{6dbc72fe-3432-4456-896c-0f748d237464}"};          // __ZALTXT
inline const QUuid FormerDispatchId{"{bd0ddf2e-0595-4d4c-b02a-3637d2a13b6c}"}; // ZALTXT___v0
inline const QUuid FormerEventId{"{390e83dd-8bac-4b36-8e9f-dbbf74fa6727}"};

} // namespace zaltxt::ids
