' The suite's small library, as far as these benchmarks use it: its random
' number generator (the same sequence on every side) and its growable
' array, Vector (the language has no collection of its own that grows).
Class Random
    Private seed

    Private Sub Class_Initialize()
        seed = 74755
    End Sub

    Public Function NextInt()
        seed = ((seed * 1309) + 13849) And 65535
        NextInt = seed
    End Function
End Class

' Elements from index 0; the storage starts with room for 50 and doubles when
' full. An element is a value or an object, so each store and fetch asks which.
Class Vector
    Private storage, firstIdx, lastIdx

    Private Sub Class_Initialize()
        ReDim storage(49)
        firstIdx = 0
        lastIdx = 0
    End Sub

    Public Function At(idx)
        If idx > UBound(storage) Then Exit Function
        If IsObject(storage(idx)) Then
            Set At = storage(idx)
        Else
            At = storage(idx)
        End If
    End Function

    Public Sub Append(elem)
        If lastIdx > UBound(storage) Then
            ReDim Preserve storage(2 * (UBound(storage) + 1) - 1)
        End If
        If IsObject(elem) Then
            Set storage(lastIdx) = elem
        Else
            storage(lastIdx) = elem
        End If
        lastIdx = lastIdx + 1
    End Sub

    Public Function IsEmpty()
        IsEmpty = (lastIdx = firstIdx)
    End Function

    Public Function Size()
        Size = lastIdx - firstIdx
    End Function
End Class
