' Balls bouncing in a box: objects, fields and method calls.
Class Ball
    Private x, y, xVel, yVel

    Public Sub Init(random)
        x = random.NextInt() Mod 500
        y = random.NextInt() Mod 500
        xVel = (random.NextInt() Mod 300) - 150
        yVel = (random.NextInt() Mod 300) - 150
    End Sub

    Public Function Bounce()
        Dim xLimit, yLimit, bounced
        xLimit = 500
        yLimit = 500
        bounced = False
        x = x + xVel
        y = y + yVel
        If x > xLimit Then
            x = xLimit
            xVel = 0 - Abs(xVel)
            bounced = True
        End If
        If x < 0 Then
            x = 0
            xVel = Abs(xVel)
            bounced = True
        End If
        If y > yLimit Then
            y = yLimit
            yVel = 0 - Abs(yVel)
            bounced = True
        End If
        If y < 0 Then
            y = 0
            yVel = Abs(yVel)
            bounced = True
        End If
        Bounce = bounced
    End Function
End Class

Function Benchmark()
    Dim random, ballCount, bounces, balls(99), i, j
    Set random = New Random
    ballCount = 100
    bounces = 0
    For i = 0 To ballCount - 1
        Set balls(i) = New Ball
        balls(i).Init random
    Next
    For i = 1 To 50
        For j = 0 To ballCount - 1
            If balls(j).Bounce() Then bounces = bounces + 1
        Next
    Next
    Benchmark = bounces
End Function

Function VerifyResult(result)
    VerifyResult = (result = 1331)
End Function
