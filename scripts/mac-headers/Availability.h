// Qt's Mac declarations include the SDK's version header; nothing in it is needed here.
#pragma once
