' An operating system's task scheduler simulated: linked objects, method
' calls through objects of different classes at one call site.
Const Idler = 1
Const Worker = 2
Const HandlerA = 3
Const HandlerB = 4
Const DeviceA = 5
Const DeviceB = 6
Const DevicePacketKind = 0
Const WorkPacketKind = 1
Const DataSize = 4

Function Append(packet, queueHead)
    Dim mouse, link
    Set packet.Link = Nothing
    If queueHead Is Nothing Then
        Set Append = packet
        Exit Function
    End If
    Set mouse = queueHead
    Set link = mouse.Link
    Do While Not link Is Nothing
        Set mouse = link
        Set link = mouse.Link
    Loop
    Set mouse.Link = packet
    Set Append = queueHead
End Function

Class DeviceTaskDataRecord
    Public Pending
    Private Sub Class_Initialize()
        Set Pending = Nothing
    End Sub
End Class

Class HandlerTaskDataRecord
    Public WorkIn, DeviceIn
    Private Sub Class_Initialize()
        Set WorkIn = Nothing
        Set DeviceIn = Nothing
    End Sub
    Public Sub DeviceInAdd(packet)
        Set DeviceIn = Append(packet, DeviceIn)
    End Sub
    Public Sub WorkInAdd(packet)
        Set WorkIn = Append(packet, WorkIn)
    End Sub
End Class

Class IdleTaskDataRecord
    Public Control, Count
    Private Sub Class_Initialize()
        Control = 1
        Count = 10000
    End Sub
End Class

Class WorkerTaskDataRecord
    Public Destination, Count
    Private Sub Class_Initialize()
        Destination = HandlerA
        Count = 0
    End Sub
End Class

Class Packet
    Public Link, Identity, Kind, Datum, Data
    Public Sub Init(aLink, anIdentity, aKind)
        Set Link = aLink
        Identity = anIdentity
        Kind = aKind
        Datum = 1
        Data = Array(0, 0, 0, 0)
    End Sub
End Class

Class TaskState
    Public PacketPending, TaskWaiting, TaskHolding
    Public Function Running()
        PacketPending = False
        TaskWaiting = False
        TaskHolding = False
        Set Running = Me
    End Function
    Public Function Waiting()
        PacketPending = False
        TaskHolding = False
        TaskWaiting = True
        Set Waiting = Me
    End Function
    Public Function WaitingWithPacket()
        TaskHolding = False
        TaskWaiting = True
        PacketPending = True
        Set WaitingWithPacket = Me
    End Function
End Class

Class TaskControlBlock
    Public Link, Identity, Priority, Input, Handle, Fn
    Public PacketPending, TaskWaiting, TaskHolding

    Public Sub Init(aLink, anIdentity, aPriority, initialWorkQueue, initialState, privateData, aFn)
        Set Link = aLink
        Identity = anIdentity
        Priority = aPriority
        Set Input = initialWorkQueue
        Set Handle = privateData
        PacketPending = initialState.PacketPending
        TaskWaiting = initialState.TaskWaiting
        TaskHolding = initialState.TaskHolding
        Set Fn = aFn
    End Sub

    Public Function IsTaskHoldingOrWaiting()
        IsTaskHoldingOrWaiting = TaskHolding Or (Not PacketPending And TaskWaiting)
    End Function

    Public Function IsWaitingWithPacket()
        IsWaitingWithPacket = PacketPending And TaskWaiting And Not TaskHolding
    End Function

    Public Function AddInputAndCheckPriority(packet, oldTask)
        If Input Is Nothing Then
            Set Input = packet
            PacketPending = True
            If Priority > oldTask.Priority Then
                Set AddInputAndCheckPriority = Me
                Exit Function
            End If
        Else
            Set Input = Append(packet, Input)
        End If
        Set AddInputAndCheckPriority = oldTask
    End Function

    Public Function RunTask()
        Dim message
        If IsWaitingWithPacket() Then
            Set message = Input
            Set Input = message.Link
            If Input Is Nothing Then
                PacketPending = False
                TaskWaiting = False
                TaskHolding = False
            Else
                PacketPending = True
                TaskWaiting = False
                TaskHolding = False
            End If
        Else
            Set message = Nothing
        End If
        Set RunTask = Fn.Run(message, Handle)
    End Function
End Class

' The tasks' work: one class per kind of task, each knowing its scheduler.
Class DeviceFunction
    Public Owner
    Public Function Run(ByVal packet, data)
        If packet Is Nothing Then
            Set packet = data.Pending
            If packet Is Nothing Then
                Set Run = Owner.Wait()
            Else
                Set data.Pending = Nothing
                Set Run = Owner.QueuePacket(packet)
            End If
        Else
            Set data.Pending = packet
            Set Run = Owner.HoldSelf()
        End If
    End Function
End Class

Class HandlerFunction
    Public Owner
    Public Function Run(packet, data)
        Dim workPacket, devicePacket, count
        If Not packet Is Nothing Then
            If packet.Kind = WorkPacketKind Then
                data.WorkInAdd packet
            Else
                data.DeviceInAdd packet
            End If
        End If
        Set workPacket = data.WorkIn
        If workPacket Is Nothing Then
            Set Run = Owner.Wait()
            Exit Function
        End If
        count = workPacket.Datum
        If count > DataSize Then
            Set data.WorkIn = workPacket.Link
            Set Run = Owner.QueuePacket(workPacket)
            Exit Function
        End If
        Set devicePacket = data.DeviceIn
        If devicePacket Is Nothing Then
            Set Run = Owner.Wait()
            Exit Function
        End If
        Set data.DeviceIn = devicePacket.Link
        devicePacket.Datum = workPacket.Data(count - 1)
        workPacket.Datum = count + 1
        Set Run = Owner.QueuePacket(devicePacket)
    End Function
End Class

Class IdlerFunction
    Public Owner
    Public Function Run(packet, data)
        data.Count = data.Count - 1
        If data.Count = 0 Then
            Set Run = Owner.HoldSelf()
        ElseIf (data.Control And 1) = 0 Then
            data.Control = data.Control \ 2
            Set Run = Owner.Release(DeviceA)
        Else
            data.Control = ((data.Control - 1) \ 2) Xor 53256
            Set Run = Owner.Release(DeviceB)
        End If
    End Function
End Class

Class WorkerFunction
    Public Owner
    Public Function Run(packet, data)
        Dim i
        If packet Is Nothing Then
            Set Run = Owner.Wait()
            Exit Function
        End If
        If data.Destination = HandlerA Then
            data.Destination = HandlerB
        Else
            data.Destination = HandlerA
        End If
        packet.Identity = data.Destination
        packet.Datum = 1
        For i = 0 To DataSize - 1
            data.Count = data.Count + 1
            If data.Count > 26 Then data.Count = 1
            packet.Data(i) = 65 + data.Count - 1
        Next
        Set Run = Owner.QueuePacket(packet)
    End Function
End Class

Class Scheduler
    Private taskList, currentTask, currentTaskIdentity, taskTable(5), queueCount, holdCount

    Private Sub Class_Initialize()
        Dim i
        Set taskList = Nothing
        Set currentTask = Nothing
        currentTaskIdentity = 0
        For i = 0 To 5
            Set taskTable(i) = Nothing
        Next
        queueCount = 0
        holdCount = 0
    End Sub

    Private Function NewState()
        Set NewState = New TaskState
    End Function

    Private Function CreatePacket(link, identity, kind)
        Dim p
        Set p = New Packet
        p.Init link, identity, kind
        Set CreatePacket = p
    End Function

    Private Sub CreateTask(identity, priority, work, state, data, fn)
        Dim tcb
        Set fn.Owner = Me
        Set tcb = New TaskControlBlock
        tcb.Init taskList, identity, priority, work, state, data, fn
        Set taskList = tcb
        Set taskTable(identity - 1) = tcb
    End Sub

    Public Function Start()
        Dim queue
        CreateTask Idler, 0, Nothing, NewState().Running(), New IdleTaskDataRecord, New IdlerFunction
        Set queue = CreatePacket(Nothing, Worker, WorkPacketKind)
        Set queue = CreatePacket(queue, Worker, WorkPacketKind)
        CreateTask Worker, 1000, queue, NewState().WaitingWithPacket(), New WorkerTaskDataRecord, New WorkerFunction
        Set queue = CreatePacket(Nothing, DeviceA, DevicePacketKind)
        Set queue = CreatePacket(queue, DeviceA, DevicePacketKind)
        Set queue = CreatePacket(queue, DeviceA, DevicePacketKind)
        CreateTask HandlerA, 2000, queue, NewState().WaitingWithPacket(), New HandlerTaskDataRecord, New HandlerFunction
        Set queue = CreatePacket(Nothing, DeviceB, DevicePacketKind)
        Set queue = CreatePacket(queue, DeviceB, DevicePacketKind)
        Set queue = CreatePacket(queue, DeviceB, DevicePacketKind)
        CreateTask HandlerB, 3000, queue, NewState().WaitingWithPacket(), New HandlerTaskDataRecord, New HandlerFunction
        CreateTask DeviceA, 4000, Nothing, NewState().Waiting(), New DeviceTaskDataRecord, New DeviceFunction
        CreateTask DeviceB, 5000, Nothing, NewState().Waiting(), New DeviceTaskDataRecord, New DeviceFunction
        Schedule
        Start = (queueCount = 23246 And holdCount = 9297)
    End Function

    Private Function FindTask(identity)
        Dim task
        Set task = taskTable(identity - 1)
        If task Is Nothing Then Err.Raise 5, , "FindTask failed"
        Set FindTask = task
    End Function

    Public Function HoldSelf()
        holdCount = holdCount + 1
        currentTask.TaskHolding = True
        Set HoldSelf = currentTask.Link
    End Function

    Public Function QueuePacket(packet)
        Dim task
        Set task = FindTask(packet.Identity)
        queueCount = queueCount + 1
        Set packet.Link = Nothing
        packet.Identity = currentTaskIdentity
        Set QueuePacket = task.AddInputAndCheckPriority(packet, currentTask)
    End Function

    Public Function Release(identity)
        Dim task
        Set task = FindTask(identity)
        task.TaskHolding = False
        If task.Priority > currentTask.Priority Then
            Set Release = task
        Else
            Set Release = currentTask
        End If
    End Function

    Public Function Wait()
        currentTask.TaskWaiting = True
        Set Wait = currentTask
    End Function

    Private Sub Schedule()
        Set currentTask = taskList
        Do While Not currentTask Is Nothing
            If currentTask.IsTaskHoldingOrWaiting() Then
                Set currentTask = currentTask.Link
            Else
                currentTaskIdentity = currentTask.Identity
                Set currentTask = currentTask.RunTask()
            End If
        Loop
    End Sub
End Class

Function Benchmark()
    Dim s
    Set s = New Scheduler
    Benchmark = s.Start()
End Function

Function VerifyResult(result)
    VerifyResult = result
End Function
