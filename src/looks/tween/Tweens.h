#pragma once
// The whole tween library.
#include "looks/tween/TweenSettings.h"
#include "looks/tween/UITweenBase.h"
#include "looks/tween/UITweenColor.h"
#include "looks/tween/UITweenGroupAlpha.h"
#include "looks/tween/UITweenPosition.h"
#include "looks/tween/UITweenRectPosition.h"
#include "looks/tween/UITweenRotation.h"
#include "looks/tween/UITweenScale.h"
#include "looks/tween/UITweenSprite.h"
