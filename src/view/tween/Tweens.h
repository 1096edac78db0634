#pragma once
// The whole tween library.
#include "view/tween/TweenSettings.h"
#include "view/tween/UITweenBase.h"
#include "view/tween/UITweenColor.h"
#include "view/tween/UITweenGroupAlpha.h"
#include "view/tween/UITweenPosition.h"
#include "view/tween/UITweenRectPosition.h"
#include "view/tween/UITweenRotation.h"
#include "view/tween/UITweenScale.h"
#include "view/tween/UITweenSprite.h"
